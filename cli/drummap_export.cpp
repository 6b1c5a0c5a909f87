#include "cli/drummap_export.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/messages.h"
#include "cli/output_targets.h"
#include "codec/lines.h"
#include "codec/utf8_conversion.h"
#include "files/atomic_file.h"
#include "files/file_ops.h"
#include "files/input_file.h"
#include "files/write_failure.h"
#include "formats/conversion.h"
#include "formats/format_table.h"
#include "formats/map_summary.h"
#include "formats/output_format.h"
#include "formats/part_conversion.h"
#include "formats/part_summary.h"
#include "formats/piece_arrangement.h"
#include "formats/remap_summary.h"
#include "model/general_midi_percussion.h"
#include "model/map_losses.h"
#include "model/name_text.h"
#include "parts/midi_file.h"
#include "pieces/remap.h"

namespace {

constexpr const char* kProgram = "drummap-export";

// The run's inputs that exist, each with its identity: found once, so that
// checking an output against them costs one look at the output.
struct InputFile {
  std::string path;
  FileId id;
};

std::vector<InputFile> FindInputFiles(const std::vector<std::string>& inputs) {
  std::vector<InputFile> files;
  for (const std::string& input : inputs) {
    InputFile file{input, {}};
    if (input != "-" && FindFileId(input.c_str(), file.id)) files.push_back(file);
  }
  return files;
}

// "-" is standard input, named "stdin" in messages and file names.
std::string InputName(const std::string& input) { return input == "-" ? "stdin" : input; }

bool ReadInput(const std::string& input, std::string& bytes, std::string& reason) {
  if (input == "-") return ReadStandardInput(kInputFileMaxBytes, bytes, reason);
  return ReadInputFile(input, kInputFileMaxBytes, bytes, reason);
}

// Why standard output may not take the file: it is one of the inputs, open
// for appending ("-o - kit.txt >> kit.txt"), as cat refuses; or empty.
std::string StandardOutputIsAnInput(const std::vector<InputFile>& inputs) {
  FileId output;
  if (!FindStandardOutputId(output)) return std::string();
  for (const InputFile& input : inputs)
    if (input.id == output) return "is the input file " + input.path + "; an input is never overwritten";
  return std::string();
}

// Why `path` may not be written: it is one of the run's inputs (kits and
// REAPER note names are both .txt), or empty.
std::string IsAnInput(const std::string& path, const std::string& input, const FormatRow* format,
                      const std::vector<InputFile>& inputs) {
  FileId id;
  if (path == "-" || !FindFileId(path.c_str(), id)) return std::string();
  if (format != nullptr && format->format == DrumMapFormat::kKit)
    for (const InputFile& file : inputs)
      if (file.path == input && file.id == id)
        return "is the kit file " + input + "; the kit is never overwritten";
  for (const InputFile& other : inputs)
    if (other.id == id) return "is the input file " + other.path + "; an input is never overwritten";
  return std::string();
}

// Writes one file of the map to `path`, or to standard output for "-": the
// file is formed in memory and goes out in one piece. What the format
// cannot hold is said first; with --strict nothing is written then.
bool WriteOne(const std::string& input, const DrumMap& map, const FormatRow& format, const std::string& path,
              Existing existing, const WriteOptions& write, const Options& options, FileWriter& writer,
              std::ostream& out, std::ostream& err) {
  const bool toStandardOutput = path == "-";
  const WriteResult result = WriteMap(map, format, write);
  const std::string shownPath = InputName(input) + " -> " + (toStandardOutput ? "standard output" : path);
  for (const std::string& loss : result.losses) {
    if (options.strict)
      Failure(err, shownPath, "--strict: " + loss + "; nothing is written");
    else
      Warning(err, shownPath, loss);
  }
  if (options.strict && !result.losses.empty()) return false;
  if (toStandardOutput) return PutOnStandardOutput(out, err, result.bytes) == 0;
  if (!writer.Write(path.c_str(), result.bytes, existing)) {
    const std::string reason = LastWriteFailure();
    Failure(err, shownPath, reason.empty() ? "the drum map could not be written" : reason);
    return false;
  }
  // The paths written go out together at the end (one write, not one a
  // file); RunDrumMapExport checks that they got there.
  out << Printable(path) << '\n';
  return true;
}

// --remap-to's or --remap-from's map, read once: General MIDI's by its
// name, else the file.
struct RemapTarget {
  DrumMap map;
  std::string name;      // "gm", or the path as given
  std::string fileName;  // its name in moved parts' file names (PartMapName)
};

bool ReadRemapTarget(const char* option, const std::string& value, const Options& options,
                     RemapTarget& target, std::ostream& err) {
  target.name = value;
  if (value == "gm" || value == "gm2") {
    target.map = GeneralMidiMap(value == "gm2" ? GeneralMidiLevel::k2 : GeneralMidiLevel::k1);
    target.fileName = PartMapName(target.map, value);
    return true;
  }
  std::string bytes, reason;
  InputSettings settings;
  settings.read.octaveOfNote60 = options.octaveOfNote60;
  ReadResult read;
  if (!ReadInput(value, bytes, reason) || !ReadMapBytes(bytes, settings, read, reason)) {
    Failure(err, std::string(option) + " " + InputName(value), reason + "; nothing is written");
    return false;
  }
  if (const std::string noNames = NoNoteNames(read); !noNames.empty()) {
    Failure(err, std::string(option) + " " + InputName(value), noNames + "; nothing is written");
    return false;
  }
  target.map = std::move(read.map);
  target.fileName = PartMapName(target.map, std::string(FileStem(InputName(value))));
  return true;
}

// What the run's MIDI parts move by: --remap-from's map, --remap-to's, and
// the moves between them, made when the first part is met.
struct PartRun {
  const RemapTarget* from = nullptr;
  const RemapTarget* to = nullptr;  // null without --remap-to
  std::unique_ptr<PartMoves> moves;
  bool sawPart = false, sawMap = false;
};

// The options of one kind of input, given in a run that has none of that
// kind, are said to go unused rather than ignored without a word.
void WarnOfOptionsForOtherInputs(const Options& options, const PartRun& run, std::ostream& err) {
  std::vector<const char*> unused;
  if (run.sawPart && !run.sawMap && !options.show) {
    if (options.formatGiven) unused.push_back("--format");
    if (options.nameGiven) unused.push_back("--name");
    if (!options.noteNames) unused.push_back("--no-note-names");
    if (!options.moveEmptyPads) unused.push_back("--keep-order");
    if (options.fillEmptyWithGeneralMidi) unused.push_back("--fill-empty");
    if (options.orderByPiece) unused.push_back("--order-by-piece");
    if (options.colourByPiece) unused.push_back("--colour-by-piece");
    if (options.layoutByPiece != LayoutChoice::kFormatDefault) unused.push_back("--layout-by-piece");
    if (!unused.empty())
      err << kProgram << ": warning: " << JoinedWithAnd(unused) << (unused.size() == 1 ? " is" : " are")
          << " not used: every input is a MIDI part, whose notes are moved, not written as a map\n";
  }
  if (run.sawMap && !run.sawPart && options.channelGiven)
    err << kProgram << ": warning: --channel is not used: no input is a MIDI part\n";
}

// Shows, or moves and writes, one MIDI part. False when it failed.
bool MoveOnePart(const std::string& input, const std::string& bytes, const Options& options,
                 const std::vector<InputFile>& inputs, OutputTargets& targets, PartRun& run,
                 FileWriter& writer, std::ostream& out, std::ostream& err) {
  const std::string name = InputName(input);
  if (run.to != nullptr && run.moves == nullptr) {
    run.moves = std::make_unique<PartMoves>(MovesBetween(run.from->map, run.to->map, run.to->fileName));
    err << kProgram << ": "
        << Printable(run.from->name + ": " + RemapCountsLine(run.from->map, run.moves->remap, run.to->name),
                     Bytes::kEscaped)
        << "\n";
  }
  std::string reason;
  if (options.show) {
    std::string text;
    if (!PartSummary(bytes, options.channel, run.from->map, run.moves.get(),
                     {run.from->name, run.to != nullptr ? run.to->name : std::string()},
                     options.octaveOfNote60, text, reason)) {
      Failure(err, name, reason);
      return false;
    }
    return PutOnStandardOutput(out, err, Printable(name) + "\n" + text + "\n") == 0;
  }
  if (run.moves == nullptr) {
    Failure(err, name,
            "a MIDI part: give --remap-to MAP to move its notes to another kit's map, or --show to see what "
            "it plays");
    return false;
  }
  MovedPart part;
  if (!MovePart(bytes, std::string(FileStem(name)), *run.moves, options.channel, part, reason)) {
    Failure(err, name, reason + "; nothing is written");
    return false;
  }
  std::string path, note;
  if (!targets.Target(input, part.stem, part.type, path, note, reason) ||
      (targets.NamesOneFile() && !(reason = IsAnInput(path, input, nullptr, inputs)).empty()) ||
      (path == "-" && !(reason = StandardOutputIsAnInput(inputs)).empty())) {
    Failure(err, name + " -> " + (path == "-" ? "standard output" : path), reason);
    return false;
  }
  const Existing existing = targets.GaveNumberedName() ? Existing::kKeep : Existing::kReplace;
  const std::string shownPath = name + " -> " + (path == "-" ? "standard output" : path);
  if (!note.empty()) Warning(err, shownPath, note);
  // -o's own name that does not say what the file is.
  const bool riff = std::string_view(part.type.extension) == "rmi";
  if (targets.NamesOneFile() && path != "-" && !FitsMovedPart(path, riff))
    Warning(err, shownPath,
            riff ? "the file is a RIFF MIDI file, whose files end in .rmi"
                 : "the file is a MIDI file, whose files end in .mid");
  if (path == "-") {
    if (PutOnStandardOutput(out, err, part.bytes) != 0) return false;
  } else if (!writer.Write(path.c_str(), part.bytes, existing)) {
    const std::string failure = LastWriteFailure();
    Failure(err, shownPath, failure.empty() ? "the part could not be written" : failure);
    return false;
  } else {
    out << Printable(path) << '\n';
    targets.Written(path);
  }
  for (const std::string& line : part.report)
    err << kProgram << ": " << Printable(name + ": " + line, Bytes::kEscaped) << "\n";
  return true;
}

// Writes one input's map in every format asked for, each under a name of
// its own. False when any file failed.
bool WriteInput(const std::string& input, const std::string& stem, const ReadResult& read,
                const Options& options, const std::vector<InputFile>& inputs, OutputTargets& targets,
                const RemapTarget* remapTarget, std::set<std::string>& models, FileWriter& writer,
                std::ostream& out, std::ostream& err) {
  MapRemap remap;
  if (remapTarget != nullptr) remap = RemapMap(read.map, remapTarget->map);
  bool ok = true;
  for (const FormatRow* format : options.formats) {
    if (options.besideInputs && format == read.format) continue;
    std::string path, note, reason;
    // A name of our own is never an input's (OutputTargets sees to it);
    // -o's file may be.
    if (!targets.Target(input, stem, *format, path, note, reason) ||
        (targets.NamesOneFile() && !(reason = IsAnInput(path, input, read.format, inputs)).empty()) ||
        (path == "-" && !(reason = StandardOutputIsAnInput(inputs)).empty())) {
      Failure(err, InputName(input) + " -> " + (path == "-" ? "standard output" : path), reason);
      ok = false;
      continue;
    }
    const Existing existing = targets.GaveNumberedName() ? Existing::kKeep : Existing::kReplace;
    if (!note.empty()) Warning(err, InputName(input) + " -> " + path, note);
    // -o's own name that does not say what the file is.
    if (targets.NamesOneFile() && path != "-" && !FitsFormat(path, *format))
      Warning(err, InputName(input) + " -> " + path,
              std::string("the file is ") + format->description + ", whose files end in ." +
                  format->defaultExtension + (options.formatGiven ? "" : "; --format chooses another"));
    WriteOptions write;
    write.addNoteNames = options.noteNames;
    write.moveEmptyPadsToEnd = options.moveEmptyPads;
    write.octaveOfNote60 = options.octaveOfNote60;
    if (path != "-") write.outputStem = std::string(FileStem(Utf8AsIs(path)));
    write.layoutByPiece = LaysOutByPiece(options.layoutByPiece, *read.format, *format);
    write.orderByPiece = options.orderByPiece;
    write.colourByPiece = options.colourByPiece;
    DrumMap map = read.map;
    if (format->format == DrumMapFormat::kMidiNameDocument) GiveTheDocumentAModelOfItsOwn(map, write, models);
    if (remapTarget != nullptr) {
      // The XML drum map plays each note on its note of the other map; the
      // CSV table lists where each goes; the others hold no remap.
      write.remapTo = &remapTarget->map;
      if (format->holds.outputNote)
        ApplyRemapToOutputNotes(map, remap);
      else if (format->format != DrumMapFormat::kTable)
        Warning(err, InputName(input) + " -> " + (path == "-" ? "standard output" : path),
                std::string("--remap-to: ") + format->description +
                    " holds no output notes; the remap is not written");
    }
    if (WriteOne(input, map, *format, path, existing, write, options, writer, out, err))
      targets.Written(path);
    else
      ok = false;
  }
  return ok;
}

// Prints what `read` holds, or with --remap-to where each note goes.
bool Show(const std::string& input, const ReadResult& read, const Options& options,
          const RemapTarget* remapTarget, std::ostream& out, std::ostream& err) {
  const std::string summary =
      remapTarget != nullptr ? RemapSummary(read, remapTarget->map, remapTarget->name, options.octaveOfNote60)
                             : MapSummary(read, options.octaveOfNote60);
  return PutOnStandardOutput(out, err, Printable(input) + "\n" + summary + "\n") == 0;
}

// The one line about the remap on standard error.
void SayRemap(const std::string& input, const ReadResult& read, const RemapTarget& target,
              std::ostream& err) {
  err << kProgram << ": "
      << Printable(input + ": " + RemapCountsLine(read.map, RemapMap(read.map, target.map), target.name),
                   Bytes::kEscaped)
      << "\n";
}

}  // namespace

int RunDrumMapExport(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  Options options;
  if (const int code = ParseArguments(argc, argv, options, out, err); code != kRunExport) return code;
  return RunExport(options, out, err);
}

int RunExport(const Options& options, std::ostream& out, std::ostream& err) {
  RemapTarget remapTarget, remapSource;
  if (!options.remapTo.empty() && !ReadRemapTarget("--remap-to", options.remapTo, options, remapTarget, err))
    return 1;
  const RemapTarget* remap = options.remapTo.empty() ? nullptr : &remapTarget;
  if (!ReadRemapTarget("--remap-from", options.remapFrom, options, remapSource, err)) return 1;
  PartRun parts;
  parts.from = &remapSource;
  parts.to = remap;

  OutputTargets targets = options.besideInputs ? OutputTargets::BesideInputs(options.inputs)
                                               : OutputTargets(options.output, options.inputs);
  const std::vector<InputFile> inputs = FindInputFiles(options.inputs);
  std::set<std::string> models;
  std::vector<std::string> failedInputs;
  FileWriter writer;
  for (const std::string& input : options.inputs) {
    ReadResult read;
    std::string bytes;
    std::string reason;
    const std::string name = InputName(input);
    if (!ReadInput(input, bytes, reason)) {
      Failure(err, name, reason);
      failedInputs.push_back(name);
      continue;
    }
    // A MIDI part, by its content (every input with --remap-from).
    if (options.remapFromGiven || (options.input.format == nullptr && LooksLikeMidiFile(bytes))) {
      parts.sawPart = true;
      if (!MoveOnePart(input, bytes, options, inputs, targets, parts, writer, out, err))
        failedInputs.push_back(name);
      continue;
    }
    parts.sawMap = true;
    if (!ReadMapBytes(bytes, options.input, read, reason)) {
      Failure(err, name, reason);
      failedInputs.push_back(name);
      continue;
    }
    for (const std::string& warning : read.warnings) Warning(err, name, warning);
    // What reading changed is a loss: --strict refuses it as it refuses
    // what an output cannot hold, so that nothing of the input is written.
    if (options.strict && !options.show && !read.losses.empty()) {
      for (const std::string& loss : read.losses)
        Failure(err, name, "--strict: " + loss + "; nothing is written");
      failedInputs.push_back(name);
      continue;
    }
    for (const std::string& loss : read.losses) Warning(err, name, loss);
    if (options.show) {
      if (remap != nullptr) SayRemap(name, read, *remap, err);
      // The names shown are the text that the note-name formats write.
      if (const std::string loss = EightBitNamesLoss(read.map); !loss.empty()) Warning(err, name, loss);
      if (!Show(name, read, options, remap, out, err)) failedInputs.push_back(name);
      continue;
    }
    if (options.fillEmptyWithGeneralMidi)
      FillEmptyNotesWithGeneralMidiNames(read.map, options.fillEmptyLevel);
    if (const std::string noNames = NoNoteNames(read); !noNames.empty()) {
      if (HoldsNothing(read.map)) {
        Failure(err, name, noNames);
        failedInputs.push_back(name);
        continue;
      }
      Warning(err, name, noNames + "; only its colours and settings are converted");
    }
    // The map's name and the path come from this command line or from a
    // name field of their own: valid UTF-8 is taken as UTF-8 whatever the
    // names are. The files are named after --name or the input's file,
    // never after what the input holds.
    const std::string stem = options.nameGiven ? options.name : std::string(FileStem(name));
    NameTheMap(read, stem, options.nameGiven, options.name);
    if (remap != nullptr) SayRemap(name, read, *remap, err);
    if (!WriteInput(input, stem, read, options, inputs, targets, remap, models, writer, out, err))
      failedInputs.push_back(name);
  }
  WarnOfOptionsForOtherInputs(options, parts, err);
  // Every file written is there for good before the run says so.
  std::string unsynced;
  const bool synced = writer.SyncFolders(unsynced);
  if (!synced) err << kProgram << ": " << Printable(unsynced, Bytes::kEscaped) << "\n";
  // The paths written, unless the file itself went to standard output.
  const bool pathsShown =
      options.show || targets.ToStandardOutput() || PutOnStandardOutput(out, err, std::string()) == 0;
  if (!failedInputs.empty() && options.inputs.size() > 1) {
    // The count, and which inputs: the first few by name.
    std::string names;
    for (std::size_t i = 0; i < failedInputs.size() && i < 10; ++i)
      names += (i > 0 ? ", " : "") + failedInputs[i];
    if (failedInputs.size() > 10) names += ", ...";
    err << kProgram << ": "
        << Printable(std::to_string(failedInputs.size()) + " of " + std::to_string(options.inputs.size()) +
                         " inputs failed: " + names,
                     Bytes::kEscaped)
        << "\n";
  }
  return failedInputs.empty() && pathsShown && synced ? 0 : 1;
}
