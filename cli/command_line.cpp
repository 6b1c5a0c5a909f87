#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstring>
#include <memory>

#include "cli/argument_order.h"
#include "cli/help_formatter.h"
#include "cli/messages.h"
#include "cli/option_checks.h"
#include "cli/output_targets.h"
#include "codec/lines.h"
#include "formats/output_format.h"

namespace {

constexpr const char* kProgram = "drummap-export";

// "midnam,reaper" as its formats; false when a name is none.
bool ParseFormatList(const std::string& list, std::vector<const FormatRow*>& formats, std::string& bad) {
  formats.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    const std::string name =
        list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const FormatRow* format = FindDrumMapFormat(name);
    if (format == nullptr || format->write == nullptr) {
      bad = name;
      return false;
    }
    if (std::find(formats.begin(), formats.end(), format) == formats.end()) formats.push_back(format);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

// The command-line names of the formats, joined: "xml|binary", "xml or binary".
std::string FormatNames(const std::vector<const FormatRow*>& rows, const char* bar, const char* lastBar) {
  std::string names;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) names += i + 1 == rows.size() ? lastBar : bar;
    names += rows[i]->commandLineName;
  }
  return names;
}

// "Formats:" and a line for each format written.
std::string FormatList() {
  std::string text = "Formats:\n";
  const std::vector<const FormatRow*> rows = WrittenFormats();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::string name = rows[i]->commandLineName;
    name.resize(std::max<std::size_t>(name.size() + 2, 11), ' ');
    text += "  " + name + rows[i]->description + " (." + rows[i]->defaultExtension + ")" +
            (i == 0 ? ", the default" : "") + "\n";
  }
  return text;
}

// `text` broken into lines of at most 79 columns at its spaces.
std::string Wrapped(const std::string& text) {
  std::string out, line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    if (!line.empty() && line.size() + 1 + word.size() > 79) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  return out + line + "\n";
}

// How the kind of an input is found, in the order the rows are tried
// (formats/detection.cpp), and where the map's name comes from.
std::string InputsText() {
  std::string readOnly;
  for (const FormatRow* row : ReadFormats())
    if (row->write == nullptr)
      readOnly += std::string(readOnly.empty() ? " and " : ", ") + row->commandLineName + " (" +
                  row->description + ")";
  std::string order, xmlRoots;
  std::vector<const FormatRow*> xmlRows;
  for (const FormatRow& row : kFormats)
    if (row.detection == Detection::kXmlRoot) xmlRows.push_back(&row);
  for (std::size_t i = 0; i < xmlRows.size(); ++i)
    xmlRoots += (i == 0                    ? ""
                 : i + 1 == xmlRows.size() ? " or "
                                           : ", ") +
                std::string("<") + xmlRows[i]->xmlRoot + ">";
  for (const Detection detection :
       {Detection::kMagic, Detection::kXmlRoot, Detection::kText, Detection::kFallback}) {
    if (detection == Detection::kXmlRoot) {
      order += "XML, a file beginning with '<' (its root element: " + xmlRoots + "); ";
      continue;
    }
    for (const FormatRow& row : kFormats)
      if (row.detection == detection && row.recognisedBy != nullptr)
        order += std::string(detection == Detection::kFallback ? "else " : "") + row.commandLineName + ", " +
                 row.recognisedBy + "; ";
  }
  order.resize(order.size() - 2);
  std::string names;
  for (const FormatRow* row : ReadFormats())
    if (row->mapNameFrom != nullptr) names += std::string(names.empty() ? "" : ", ") + row->mapNameFrom;
  return Wrapped(
             "Formats written in UTF-8 take an input whose names are valid UTF-8 as it is, any other as "
             "Windows-1252 (a warning says when that changes a name written in UTF-8); so is the map's "
             "name, on its own. drummap-export reads every format above" +
             readOnly +
             ". Notes in tables are numbers 0-127 or names such as C1 or D#2 in the convention of "
             "--octave-of-note-60. The kind of file is found from its content, never its name, in this "
             "order: " +
             order +
             ". A kit most of whose names begin with a number 0-127 and a blank therefore reads as REAPER "
             "note "
             "names: give --from kit. A file that is none of them (binary data, an XML file of another "
             "kind) is refused. Every note 0-127 keeps its name, and its settings (output note, channel, "
             "mute, display note, head symbol, voice), colour and place in the list where the output holds "
             "them; what an output cannot hold is said in one line for each kind (an error with --strict). "
             "Of a note named twice the first name counts, with a warning. A name that begins with its own "
             "note's name as \"Add note names\" writes it ([C0]Kick, or C0Kick in the binary map) loses that "
             "prefix. The map's name is NAME, else the one the file gives (" +
             names + "), else the file's name without its extension; a kit's is Untitled.") +
         Wrapped(
             "MIDI parts: an INPUT that begins as a Standard MIDI File (MThd) or a RIFF MIDI file (RIFF "
             "RMID) is a drum part, and with --remap-from every INPUT is. With --remap-to its note-ons, "
             "note-offs and key pressure on --channel move to the notes of MAP that play the same pieces, "
             "and no other byte changes: a note without counterpart stays, and is named on standard error "
             "with its events, as are notes merged into one. Where merged notes overlap, a note-off that "
             "would cut one short names a note that nothing plays instead. The moved part is named after "
             "the part and MAP's name (the one it gives, General MIDI or General MIDI Level 2, else its "
             "file's name): \"groove (General MIDI).mid\", .rmi for a RIFF MIDI file. A run may hold maps "
             "and parts; --format, --name and the options of writing maps leave parts alone.") +
         "Files dropped on drummap-export.exe in Explorer (it starts on a console of\n"
         "its own, with only files as arguments) are each converted into every other\n"
         "format, next to the file, and the window stays open until a key is pressed.\n"
         "Exit status: 0 written, 1 an input could not be read or a file could not be\n"
         "written (the other inputs are still written), 2 a usage error.";
}

// -o's help: what it names, how a file's name chooses the format, and the
// names in a folder with the suffix of each format that shares its
// extension ("(5.x)", "(MuseScore)").
std::string OutputHelp() {
  std::string suffixes;
  std::vector<const FormatRow*> rows;
  for (const FormatRow* row : WrittenFormats())
    if (*row->fileNameSuffix != '\0') rows.push_back(row);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::string name = rows[i]->description;
    for (const char* article : {"the ", "a "})
      if (name.compare(0, std::strlen(article), article) == 0) name.erase(0, std::strlen(article));
    suffixes += (i == 0                 ? ""
                 : i + 1 == rows.size() ? " and "
                                        : ", ") +
                std::string("the ") + name + "'s with \"" + rows[i]->fileNameSuffix + "\"";
  }
  std::string text = Wrapped(
      "the file to write, at most 199 bytes, or - for standard output, or a folder (a path ending in / or an "
      "existing folder), which several inputs or formats need (default: the current folder). Without "
      "--format "
      "a file whose extension is one format's (kit.sfz, kit.txt for REAPER, kit (5.x).drm) is written in "
      "that "
      "format, and a file whose name does not fit the format written is warned about. In a folder each file "
      "is named after its INPUT (or --name) with the format's extension, " +
      suffixes +
      " before it, each character that a file name cannot hold replaced by _; a name another file of the run "
      "has takes \" (2)\", \" (3)\", ...");
  text.pop_back();
  return text;
}

const FormatRow* FindReadFormat(const std::string& name) {
  const FormatRow* row = FindDrumMapFormat(name);
  return row != nullptr && row->read != nullptr ? row : nullptr;
}

// The command line of drummap-export, bound to `options`: one call an
// option; a new option is added here and appears in --help by itself.
void DefineCommandLine(CLI::App& app, Options& options) {
  app.description(
      "Writes a drum map or a note-name file for the notes named in each INPUT: a kit,\n"
      "or a drum map or note-name file of any format it writes, or a table. Moves\n"
      "MIDI parts written for one kit to another: --remap-from, --remap-to.");
  app.footer(FormatList() + InputsText());
  // As before CLI11: an option given twice takes its last value.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.set_help_flag("-h,--help", "print this help and exit")->disable_flag_override();
  app.set_version_flag("--version", std::string(kProgram) + " " + DRUMMAP_VERSION,
                       "print the version and exit")
      ->disable_flag_override();

  app.add_option_function<std::string>(
         "--format",
         [&options](const std::string& value) {
           std::string bad;
           ParseFormatList(value, options.formats, bad);
           options.formatGiven = true;
         },
         std::string("the files' formats, one or several joined by commas (default ") +
             kFormats[0].commandLineName + ")")
      ->type_name(FormatNames(WrittenFormats(), "|", "|") + ",...")
      ->check(Valid([](const std::string& value) {
        std::vector<const FormatRow*> formats;
        std::string bad;
        if (ParseFormatList(value, formats, bad)) return std::string();
        return "unknown format '" + bad + "' (" + FormatNames(WrittenFormats(), ", ", " or ") + ")";
      }));
  app.add_option_function<std::string>(
         "--name",
         [&options](const std::string& value) {
           options.name = value;
           options.nameGiven = true;
         },
         "the drum map's name, at most 55 bytes, which also names the files (default:\n"
         "the input's, see below)")
      ->type_name("NAME")
      ->check(AtMostBytes(kMapNameMaxBytes, "the name"));
  app.add_option_function<std::string>(
         "--from", [&options](const std::string& value) { options.input.format = FindReadFormat(value); },
         "read every INPUT as this kind of file instead of finding it from the content")
      ->type_name(FormatNames(ReadFormats(), "|", "|"))
      ->check(Valid([](const std::string& value) {
        return FindReadFormat(value) != nullptr ? std::string()
                                                : "unknown input format '" + value + "' (" +
                                                      FormatNames(ReadFormats(), ", ", " or ") + ")";
      }));
  app.add_option("--model", options.input.read.model,
                 "MIDI name documents: read the device with this model, a master device's or\n"
                 "an extending device's (default: the document's first device)")
      ->type_name("MODEL");
  app.add_option("--list", options.input.read.list,
                 "files with several note-name lists: read the list of this name (default: the\n"
                 "one the device or drum instrument uses, else the first; --show lists them)")
      ->type_name("NAME");
  app.add_flag("--show", options.show,
               "print what each INPUT holds (format, title, models and lists, its named\n"
               "notes with their settings and colours; a MIDI part's notes, how often each\n"
               "is struck, its name in --remap-from's map) and write nothing")
      ->disable_flag_override();
  app.add_flag("--strict", options.strict,
               "refuse to write a file that cannot hold everything the input holds\n"
               "(settings, colours, order, whole names) instead of saying what is lost")
      ->disable_flag_override();
  app.add_flag("--keep-prefixes", options.input.read.keepPrefixes,
               "keep note names in front of the names read ([C0]Kick stays [C0]Kick)")
      ->disable_flag_override();
  app.add_flag_callback(
         "--no-note-names", [&options] { options.noteNames = false; },
         "do not prefix pad names with their note names")
      ->disable_flag_override();
  app.add_flag_callback(
         "--keep-order", [&options] { options.moveEmptyPads = false; },
         "drum maps and pitch lists: list notes in note order instead of the input's\n"
         "order or named notes first")
      ->disable_flag_override();
  app.add_flag_callback(
         "--layout-by-piece", [&options] { options.layoutByPiece = LayoutChoice::kOn; },
         "XML drum maps and MuseScore drumsets: give each named note of a known\n"
         "piece the staff line, head and voice a drummer expects, where the input\n"
         "holds none (a kit, a note-name file); default: on for musescore only")
      ->disable_flag_override();
  app.add_flag_callback(
         "--no-layout-by-piece", [&options] { options.layoutByPiece = LayoutChoice::kOff; },
         "write no layout by piece, also into a MuseScore drumset")
      ->disable_flag_override();
  app.add_flag("--order-by-piece", options.orderByPiece,
               "drum maps and pitch lists: list the notes in kit order (kick, snare,\n"
               "hi-hat, toms high to low, cymbals, percussion, the rest)")
      ->disable_flag_override();
  app.add_flag("--colour-by-piece", options.colourByPiece,
               "pitch lists: one colour for each piece, the same for all its\n"
               "articulations, from a palette that reads on light and dark themes")
      ->disable_flag_override();
  app.add_option("--octave-of-note-60", options.octaveOfNote60,
                 "the octave in the note names of note 60: 3 (default, note 24 is C0), 4 or 5;\n"
                 "no note number changes")
      ->type_name("3|4|5")
      ->check(Valid([](const std::string& value) {
        return value == "3" || value == "4" || value == "5" ? std::string() : "the octave is 3, 4 or 5";
      }));
  app.add_option_function<std::string>(
         "--fill-empty",
         [&options](const std::string& value) {
           options.fillEmptyWithGeneralMidi = true;
           options.fillEmptyLevel = value == "gm2" ? GeneralMidiLevel::k2 : GeneralMidiLevel::k1;
         },
         "gm: unnamed General MIDI percussion notes (35-81) get the standard\n"
         "names (Acoustic Bass Drum ... Open Triangle); gm2: General MIDI 2's too\n"
         "(27-87, High Q ... Open Surdo)")
      ->type_name("gm|gm2")
      ->check(Valid([](const std::string& value) {
        return value == "gm" || value == "gm2" ? std::string()
                                               : "unknown set of names '" + value + "' (gm or gm2)";
      }));
  app.add_option("--remap-to", options.remapTo,
                 "send each named note to the note of MAP that plays the same piece (or the\n"
                 "nearest stroke of it, or a piece that stands in for it): the XML drum map\n"
                 "takes it as each note's output note (a note MAP has nothing for is muted),\n"
                 "the CSV table as three more columns, --show prints it, a MIDI part's notes\n"
                 "move to it (--remap-from); MAP is a file of any\n"
                 "format read, or gm or gm2 for General MIDI (./gm for a file of that name)")
      ->type_name("MAP")
      ->check(NotEmpty("the map to remap to"));
  app.add_option_function<std::string>(
         "--remap-from",
         [&options](const std::string& value) {
           options.remapFrom = value;
           options.remapFromGiven = true;
         },
         "MIDI parts: the map the parts are written for, a file of any format read or\n"
         "gm or gm2 (default gm); given, every INPUT is read as a MIDI part. Each\n"
         "part is written with the notes of its drum channel moved to the notes\n"
         "of --remap-to's MAP that play the same pieces, as \"PART (MAP's name).mid\"")
      ->type_name("MAP")
      ->check(NotEmpty("the map to remap from"));
  app.add_option_function<std::string>(
         "--channel",
         [&options](const std::string& value) {
           std::string reason;
           ParseChannelChoice(value, options.channel, reason);
           options.channelGiven = true;
         },
         "MIDI parts: the channel whose notes move, 1-16 (default 10, General MIDI's\n"
         "drums), or all")
      ->type_name("N|all")
      ->check(Valid([](const std::string& value) {
        int channel = 0;
        std::string reason;
        return ParseChannelChoice(value, channel, reason) ? std::string() : reason;
      }));
  // The export state's path field holds 200 bytes with the terminator.
  app.add_option("-o", options.output, OutputHelp())
      ->type_name("PATH")
      ->check(NotEmpty("the output path"))
      ->check(AtMostBytes(kOutputPathMaxBytes, "the output path"));
  app.add_option("INPUT", options.inputs,
                 "the files to read: kits, drum maps, note-name files, tables, MIDI parts")
      ->type_name("")
      ->required()
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(NotEmpty("the input path"));
}

// --show writes nothing: the options that only writing uses are said to
// go unused, rather than ignored without a word.
void WarnOfWritingOptions(const Options& options, std::ostream& err) {
  std::vector<const char*> unused;
  if (!options.output.empty()) unused.push_back("-o");
  if (options.formatGiven) unused.push_back("--format");
  if (options.strict) unused.push_back("--strict");
  if (options.nameGiven) unused.push_back("--name");
  if (!options.noteNames) unused.push_back("--no-note-names");
  if (!options.moveEmptyPads) unused.push_back("--keep-order");
  if (options.fillEmptyWithGeneralMidi) unused.push_back("--fill-empty");
  if (unused.empty()) return;
  err << kProgram << ": warning: --show writes nothing: " << JoinedWithAnd(unused)
      << (unused.size() == 1 ? " is" : " are") << " not used\n";
}

// -o naming one file without --format: a name whose extension is one
// format's (kit.sfz, kit.ins) writes that format.
void ChooseFormatByFileName(Options& options) {
  if (options.formatGiven || options.output == "-" || !OutputTargets(options.output, {}).NamesOneFile())
    return;
  if (const FormatRow* format = FormatOfFileName(options.output)) options.formats = {format};
}

// A usage error: the problem, the usage and where the help is; status 2.
int Usage(std::ostream& err, HelpFormatter& help, CLI::App& app, const std::string& problem) {
  err << kProgram << ": " << problem << "\n"
      << help.make_usage(&app, kProgram) << "Run '" << kProgram << " --help' for the options.\n";
  return 2;
}

}  // namespace

int ParseArguments(int argc, const char* const* argv, Options& options, std::ostream& out,
                   std::ostream& err) {
  CLI::App app("", kProgram);
  const auto help = std::make_shared<HelpFormatter>();
  app.formatter(help);
  try {
    DefineCommandLine(app, options);
    // A flag given a value ("--strict=0"): say what the flag takes, not the
    // parser's own words.
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "--") break;
      const std::size_t equals = arg.find('=');
      if (arg.compare(0, 2, "--") != 0 || equals == std::string::npos) continue;
      const CLI::Option* option = app.get_option_no_throw(arg.substr(0, equals));
      if (option != nullptr && option->get_items_expected_max() == 0)
        throw CLI::ValidationError(arg.substr(0, equals) + " takes no value: give " + arg.substr(0, equals) +
                                   " alone, or leave it out");
    }
    std::vector<std::string> args = ArgumentsForParser(app, argc, argv);
    app.parse(args);
  } catch (const CLI::CallForHelp&) {
    return PutOnStandardOutput(out, err, app.help());
  } catch (const CLI::CallForVersion& version) {
    return PutOnStandardOutput(out, err, std::string(version.what()) + "\n");
  } catch (const CLI::Error& problem) {
    err << kProgram << ": " << problem.what() << "\n"
        << help->make_usage(&app, kProgram) << "Run '" << kProgram << " --help' for the options.\n";
    return 2;
  }
  options.input.read.octaveOfNote60 = options.octaveOfNote60;
  // Told here, not by CLI11's excludes(), which would print in --help.
  for (const auto& [one, other] :
       {std::pair{"--layout-by-piece", "--no-layout-by-piece"}, std::pair{"--order-by-piece", "--keep-order"},
        std::pair{"--from", "--remap-from"}})
    if (app.count(one) > 0 && app.count(other) > 0)
      return Usage(err, *help, app,
                   std::string(one) + " and " + other + " exclude each other: give one of them");
  if (options.remapFromGiven && options.remapTo.empty() && !options.show)
    return Usage(err, *help, app,
                 "--remap-from needs --remap-to: the map of the kit the parts move to (or --show to "
                 "see what they play)");
  // The system's names for standard output and for nothing are no files.
  for (const char* name : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1", "CON", "CONOUT$"})
    if (options.output == name)
      return Usage(err, *help, app, "-o " + options.output + " is standard output: give -o - for it");
  for (const char* name : {"/dev/null", "NUL", "nul"})
    if (options.output == name)
      return Usage(err, *help, app,
                   "-o " + options.output +
                       " is no file: give -o - and send standard output there, or --show to only read");
  if (std::count(options.inputs.begin(), options.inputs.end(), "-") > 1)
    return Usage(err, *help, app, "- (standard input) is given twice: it can be read once");
  if (options.show) WarnOfWritingOptions(options, err);
  const std::string tooMany =
      options.show ? std::string()
                   : OutputTargets(options.output, {}).Problem(options.inputs.size(), options.formats.size());
  if (!tooMany.empty()) return Usage(err, *help, app, tooMany);
  ChooseFormatByFileName(options);
  return kRunExport;
}
