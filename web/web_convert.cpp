// The core for the web page, as WebAssembly: a file's bytes in, what it
// holds or one converted file out, with the command line's rules (the same
// readers, writers, names and refusals). No file system and no state kept
// between calls: every call reads its input afresh.
//
// Each call returns a JSON text (UTF-8, NUL-terminated) that the caller frees
// with dm_free; dm_convert also hands out the file's bytes.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "formats/conversion.h"
#include "formats/file_name_key.h"
#include "formats/format_table.h"
#include "formats/map_summary.h"
#include "formats/output_name.h"
#include "formats/part_conversion.h"
#include "formats/part_summary.h"
#include "formats/piece_arrangement.h"
#include "formats/remap_summary.h"
#include "model/general_midi_percussion.h"
#include "model/map_losses.h"
#include "model/name_text.h"
#include "pieces/kit_pieces.h"
#include "pieces/piece_colours.h"

namespace {

// The options, as "key=value" lines: from, model, list, name, octave,
// keepPrefixes, noteNames, keepOrder, strict, fillGm, layoutByPiece (1 or
// 0; absent: the format's default), orderByPiece, colourByPiece,
// modelTaken once for each model that the conversion's other MIDI name
// documents have, and fileTaken once for each file name its other outputs
// have.
struct WebOptions {
  InputSettings input;
  std::string name = "Untitled";
  bool nameGiven = false;
  bool noteNames = true;
  bool keepOrder = false;
  bool strict = false;
  bool fillGeneralMidi = false;
  LayoutChoice layoutByPiece = LayoutChoice::kFormatDefault;
  bool orderByPiece = false;
  bool colourByPiece = false;
  int octave = 3;
  std::set<std::string> modelsTaken;
  std::set<std::string> filesTaken;  // FileNameKey, folded: a ZIP may be unpacked anywhere
};

// Each "key=value" line of `text`, in order.
template <typename Take>
void ForEachOption(std::string_view text, Take take) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty()) continue;
    const std::size_t equals = line.find('=');
    take(std::string(line.substr(0, equals)),
         std::string(equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1)));
  }
}

bool ParseOptions(std::string_view text, WebOptions& options, std::string& reason) {
  bool ok = true;
  ForEachOption(text, [&](const std::string& key, const std::string& value) {
    if (!ok) return;
    if (key == "from") {
      if (value.empty()) return;
      const FormatRow* row = FindDrumMapFormat(value);
      if (row == nullptr || row->read == nullptr) {
        reason = "unknown input format '" + value + "'";
        ok = false;
        return;
      }
      options.input.format = row;
    } else if (key == "model") {
      options.input.read.model = value;
    } else if (key == "list") {
      options.input.read.list = value;
    } else if (key == "name") {
      options.name = value;
      options.nameGiven = true;
    } else if (key == "octave") {
      options.octave = value == "4" ? 4 : value == "5" ? 5 : 3;
    } else if (key == "keepPrefixes") {
      options.input.read.keepPrefixes = value == "1";
    } else if (key == "noteNames") {
      options.noteNames = value != "0";
    } else if (key == "keepOrder") {
      options.keepOrder = value == "1";
    } else if (key == "strict") {
      options.strict = value == "1";
    } else if (key == "fillGm") {
      options.fillGeneralMidi = value == "1";
    } else if (key == "layoutByPiece") {
      options.layoutByPiece = value == "1" ? LayoutChoice::kOn : LayoutChoice::kOff;
    } else if (key == "orderByPiece") {
      options.orderByPiece = value == "1";
    } else if (key == "colourByPiece") {
      options.colourByPiece = value == "1";
    } else if (key == "modelTaken") {
      options.modelsTaken.insert(value);
    } else if (key == "fileTaken") {
      options.filesTaken.insert(FileNameKey(value, FileNames::kFolded));
    }
  });
  options.input.read.octaveOfNote60 = options.octave;
  return ok;
}

// A drum part's options, as "key=value" lines: fromMap and toMap ("gm" or
// "gm2" for General MIDI's maps; else the map is the bytes given), fromStem
// and toStem (a map file's name without its extension), partStem, channel
// ("1" to "16" or "all", as --channel takes it; 10 when absent), octave, and
// fileTaken once for each file name the run's other outputs have.
struct PartOptions {
  std::string fromMap, toMap, fromStem, toStem, partStem;
  int channel = kDrumChannel;
  int octave = 3;
  std::set<std::string> filesTaken;
};

bool ParsePartOptions(std::string_view text, PartOptions& options, std::string& reason) {
  bool ok = true;
  ForEachOption(text, [&](const std::string& key, const std::string& value) {
    if (key == "fromMap") options.fromMap = value;
    if (key == "toMap") options.toMap = value;
    if (key == "fromStem") options.fromStem = value;
    if (key == "toStem") options.toStem = value;
    if (key == "partStem") options.partStem = value;
    if (key == "octave") options.octave = value == "4" ? 4 : value == "5" ? 5 : 3;
    if (key == "channel" && ok) ok = ParseChannelChoice(value, options.channel, reason);
    if (key == "fileTaken") options.filesTaken.insert(FileNameKey(value, FileNames::kFolded));
  });
  return ok;
}

// A part's map or a kit's, as --remap-from and --remap-to read it: General
// MIDI's by its name ("gm", "gm2"), else the map file's bytes, which must
// name a note. `name` gets its name in moved parts' file names.
bool ReadPartMap(const char* whose, const std::string& generalMidi, std::string_view bytes,
                 const std::string& stem, int octave, DrumMap& map, std::string& name, std::string& reason) {
  if (generalMidi == "gm" || generalMidi == "gm2") {
    map = GeneralMidiMap(generalMidi == "gm2" ? GeneralMidiLevel::k2 : GeneralMidiLevel::k1);
    name = PartMapName(map, generalMidi);
    return true;
  }
  InputSettings settings;
  settings.read.octaveOfNote60 = octave;
  ReadResult read;
  if (ReadMapBytes(bytes, settings, read, reason)) reason = NoNoteNames(read);
  if (!reason.empty()) {
    reason = std::string(whose) + " (" + stem + "): " + reason;
    return false;
  }
  map = std::move(read.map);
  name = PartMapName(map, stem);
  return true;
}

std::string_view BytesOf(const std::uint8_t* bytes, int size) {
  return std::string_view(reinterpret_cast<const char*>(bytes),
                          static_cast<std::size_t>(size > 0 ? size : 0));
}

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

void AppendJsonList(std::string& out, const std::vector<std::string>& items) {
  out += '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ',';
    AppendJsonString(out, Utf8AsIs(items[i]));
  }
  out += ']';
}

// {"headings":[...],"rows":[[...],...]} without its braces.
void AppendJsonTable(std::string& out, const TextTable& table) {
  out += "\"headings\":";
  AppendJsonList(out, table.headings);
  out += ",\"rows\":[";
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    if (r > 0) out += ',';
    AppendJsonList(out, table.rows[r]);
  }
  out += ']';
}

char* Handed(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out != nullptr) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

std::string Refusal(const std::string& reason) {
  std::string out = "{\"ok\":false,\"reason\":";
  AppendJsonString(out, Utf8AsIs(reason));
  return out + "}";
}

// Reads the input as drummap-export does, up to the map it would write.
bool ReadForWriting(std::string_view bytes, const WebOptions& options, const std::string& stem,
                    ReadResult& read, std::string& reason) {
  if (!ReadMapBytes(bytes, options.input, read, reason)) return false;
  if (options.strict && !read.losses.empty()) {
    reason = "--strict: " + read.losses.front() + "; nothing is written";
    return false;
  }
  read.warnings.insert(read.warnings.end(), read.losses.begin(), read.losses.end());
  if (options.fillGeneralMidi) FillEmptyNotesWithGeneralMidiNames(read.map);
  const std::string noNames = NoNoteNames(read);
  if (!noNames.empty() && HoldsNothing(read.map)) {
    reason = noNames;
    return false;
  }
  if (!noNames.empty()) read.warnings.push_back(noNames + "; only its colours and settings are converted");
  NameTheMap(read, stem, options.nameGiven, options.name);
  return true;
}

}  // namespace

extern "C" {

void* dm_alloc(int size) { return std::malloc(static_cast<std::size_t>(size > 0 ? size : 1)); }
void dm_free(void* pointer) { std::free(pointer); }

// The formats: [{name, description, extension, written, read}], in the
// table's order.
char* dm_formats() {
  std::string out = "[";
  for (const FormatRow& row : kFormats) {
    if (out.size() > 1) out += ',';
    out += "{\"name\":";
    AppendJsonString(out, row.commandLineName);
    out += ",\"description\":";
    AppendJsonString(out, row.description);
    out += ",\"extension\":";
    AppendJsonString(out, row.defaultExtension);
    out += ",\"written\":";
    out += row.write != nullptr ? "true" : "false";
    out += "}";
  }
  return Handed(out + "]");
}

// What the input holds: {ok, format, description, title, warnings, models,
// lists, list, named, headings, rows, pieces, text} or {ok:false, reason}.
// `pieces` has one {word, colour} for each row: the piece's word ("hi-hat")
// and its colour as --colour-by-piece gives it ("#RRGGBB", "" for none).
char* dm_inspect(const std::uint8_t* bytes, int size, const char* optionsText) {
  WebOptions options;
  std::string reason;
  if (!ParseOptions(optionsText, options, reason)) return Handed(Refusal(reason));
  ReadResult read;
  if (!ReadMapBytes(BytesOf(bytes, size), options.input, read, reason)) return Handed(Refusal(reason));
  read.warnings.insert(read.warnings.end(), read.losses.begin(), read.losses.end());
  if (const std::string loss = EightBitNamesLoss(read.map); !loss.empty()) read.warnings.push_back(loss);
  const TextTable table = NamedNoteTable(read, options.octave);
  std::string out = "{\"ok\":true,\"format\":";
  AppendJsonString(out, read.format->commandLineName);
  out += ",\"description\":";
  AppendJsonString(out, read.format->description);
  out += ",\"title\":";
  AppendJsonString(out, read.map.nameToUtf8(read.map.name));
  out += ",\"warnings\":";
  AppendJsonList(out, read.warnings);
  out += ",\"noNames\":";
  AppendJsonString(out, NoNoteNames(read));
  out += ",\"models\":";
  AppendJsonList(out, read.map.source.models);
  out += ",\"lists\":";
  AppendJsonList(out, read.map.source.lists);
  out += ",\"list\":";
  AppendJsonString(out, read.map.source.list);
  out += ",\"named\":" + std::to_string(table.rows.size()) + ',';
  AppendJsonTable(out, table);
  out += ",\"pieces\":[";
  // The named notes ascending, as the table's rows are.
  const std::array<NotePiece, kNoteCount> pieces = PiecesOfMap(read.map);
  bool first = true;
  for (int number = 0; number < kNoteCount; ++number) {
    if (!IsNamed(read.map.notes[static_cast<std::size_t>(number)])) continue;
    const NotePiece& piece = pieces[static_cast<std::size_t>(number)];
    const std::optional<std::uint32_t> colour = ColourOfPiece(piece.piece);
    char hex[8] = "";
    if (colour) std::snprintf(hex, sizeof hex, "#%06X", static_cast<unsigned>(*colour & 0xFFFFFFu));
    out += first ? "{\"word\":" : ",{\"word\":";
    first = false;
    AppendJsonString(out, PieceWord(piece.piece));
    out += ",\"colour\":";
    AppendJsonString(out, hex);
    out += '}';
  }
  out += "],\"text\":";
  AppendJsonString(out, MapSummary(read, options.octave));
  return Handed(out + "}");
}

// One output: {ok, fileName, losses, warnings} and the file's bytes in
// *output (*outputSize bytes, freed with dm_free), or {ok:false, reason}.
// `stem` is the input's file name without its extension; a name that one
// of fileTaken has (letters of either case count as one) gives way to a
// numbered one, as on the command line, and the file's title is its name.
char* dm_convert(const std::uint8_t* bytes, int size, const char* optionsText, const char* formatName,
                 const char* stem, std::uint8_t** output, int* outputSize) {
  *output = nullptr;
  *outputSize = 0;
  WebOptions options;
  std::string reason;
  if (!ParseOptions(optionsText, options, reason)) return Handed(Refusal(reason));
  const FormatRow* format = FindDrumMapFormat(std::string_view(formatName));
  if (format == nullptr || format->write == nullptr) return Handed(Refusal("unknown format"));
  ReadResult read;
  const std::string_view input(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
  const std::string fileStem = options.nameGiven ? options.name : std::string(stem);
  if (!ReadForWriting(input, options, fileStem, read, reason)) return Handed(Refusal(reason));
  WriteOptions write;
  write.addNoteNames = options.noteNames;
  write.moveEmptyPadsToEnd = !options.keepOrder;
  write.octaveOfNote60 = options.octave;
  // Named as drummap-export names a second output of one name.
  const OutputNameChoice choice = ChooseOutputFileName(
      fileStem, *format,
      [&options](const std::string& name) {
        return options.filesTaken.count(FileNameKey(name, FileNames::kFolded)) != 0;
      },
      nullptr);
  if (choice.name.empty()) return Handed(Refusal("every numbered name up to \" (9999)\" is taken"));
  const std::string& fileName = choice.name;
  write.outputStem = std::string(FileStem(Utf8AsIs(fileName)));
  write.layoutByPiece = LaysOutByPiece(options.layoutByPiece, *read.format, *format);
  write.orderByPiece = options.orderByPiece;
  write.colourByPiece = options.colourByPiece;
  std::string model;
  if (format->format == DrumMapFormat::kMidiNameDocument)
    model = GiveTheDocumentAModelOfItsOwn(read.map, write, options.modelsTaken);
  const WriteResult result = WriteMap(read.map, *format, write);
  if (options.strict && !result.losses.empty())
    return Handed(Refusal("--strict: " + result.losses.front() + "; nothing is written"));
  std::string out = "{\"ok\":true,\"fileName\":";
  AppendJsonString(out, fileName);
  if (!model.empty()) {
    out += ",\"model\":";
    AppendJsonString(out, model);
  }
  out += ",\"losses\":";
  AppendJsonList(out, result.losses);
  out += ",\"warnings\":";
  AppendJsonList(out, read.warnings);
  out += "}";
  *output = static_cast<std::uint8_t*>(std::malloc(result.bytes.size() + 1));
  if (*output != nullptr) {
    std::memcpy(*output, result.bytes.data(), result.bytes.size());
    *outputSize = static_cast<int>(result.bytes.size());
  }
  return Handed(out);
}

// The remap from a part's map to a kit's, as drummap-export --show
// --remap-to shows it for the part's map: {ok, fromName, toName, counts
// (the line standard error gets), headings, rows (one a named note of the
// part's map, with "To", "To name" and "How")} or {ok:false, reason}.
char* dm_part_maps(const std::uint8_t* fromBytes, int fromSize, const std::uint8_t* toBytes, int toSize,
                   const char* optionsText) {
  PartOptions options;
  std::string reason, fromName, toName;
  if (!ParsePartOptions(optionsText, options, reason)) return Handed(Refusal(reason));
  ReadResult from;
  DrumMap to;
  if (!ReadPartMap("the part's map", options.fromMap, BytesOf(fromBytes, fromSize), options.fromStem,
                   options.octave, from.map, fromName, reason) ||
      !ReadPartMap("the kit's map", options.toMap, BytesOf(toBytes, toSize), options.toStem, options.octave,
                   to, toName, reason))
    return Handed(Refusal(reason));
  const MapRemap remap = RemapMap(from.map, to);
  std::string out = "{\"ok\":true,\"fromName\":";
  AppendJsonString(out, fromName);
  out += ",\"toName\":";
  AppendJsonString(out, toName);
  out += ",\"counts\":";
  AppendJsonString(out, Utf8AsIs(RemapCountsLine(from.map, remap, toName)));
  out += ',';
  AppendJsonTable(out, RemapNoteTable(from, to, remap, options.octave));
  return Handed(out + "}");
}

// One drum part moved from its map to a kit's, as drummap-export
// --remap-from --remap-to moves it: {ok, fileName, report (the lines
// standard error gets), headings, rows (the notes the part plays on the
// channel, with where each goes)} and the moved file's bytes in *output
// (*outputSize bytes, freed with dm_free), or {ok:false, reason}. The file
// is named after the part and the kit's map; a name that one of fileTaken
// has (letters of either case count as one) gives way to a numbered one, as
// on the command line.
char* dm_move_part(const std::uint8_t* partBytes, int partSize, const std::uint8_t* fromBytes, int fromSize,
                   const std::uint8_t* toBytes, int toSize, const char* optionsText, std::uint8_t** output,
                   int* outputSize) {
  *output = nullptr;
  *outputSize = 0;
  PartOptions options;
  std::string reason, fromName, toName;
  if (!ParsePartOptions(optionsText, options, reason)) return Handed(Refusal(reason));
  DrumMap from, to;
  if (!ReadPartMap("the part's map", options.fromMap, BytesOf(fromBytes, fromSize), options.fromStem,
                   options.octave, from, fromName, reason) ||
      !ReadPartMap("the kit's map", options.toMap, BytesOf(toBytes, toSize), options.toStem, options.octave,
                   to, toName, reason))
    return Handed(Refusal(reason));
  const std::string_view part = BytesOf(partBytes, partSize);
  const PartMoves moves = MovesBetween(from, to, toName);
  MovedPart moved;
  if (!MovePart(part, options.partStem, moves, options.channel, moved, reason))
    return Handed(Refusal(reason + "; nothing is written"));
  const OutputNameChoice choice = ChooseOutputFileName(
      moved.stem, moved.type,
      [&options](const std::string& name) {
        return options.filesTaken.count(FileNameKey(name, FileNames::kFolded)) != 0;
      },
      nullptr);
  if (choice.name.empty()) return Handed(Refusal("every numbered name up to \" (9999)\" is taken"));
  MidiFile file;
  ReadMidiFile(part, file, reason);
  std::string out = "{\"ok\":true,\"fileName\":";
  AppendJsonString(out, choice.name);
  out += ",\"report\":";
  AppendJsonList(out, moved.report);
  out += ',';
  AppendJsonTable(out, PartNoteTable(file, options.channel, from, &moves, options.octave));
  out += "}";
  *output = static_cast<std::uint8_t*>(std::malloc(moved.bytes.size() + 1));
  if (*output != nullptr) {
    std::memcpy(*output, moved.bytes.data(), moved.bytes.size());
    *outputSize = static_cast<int>(moved.bytes.size());
  }
  return Handed(out);
}

}  // extern "C"
