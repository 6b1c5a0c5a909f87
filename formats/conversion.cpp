#include "formats/conversion.h"

#include <algorithm>

#include "codec/lines.h"
#include "formats/detection.h"
#include "formats/piece_arrangement.h"
#include "model/name_text.h"
#include "readers/kit_text.h"
#include "writers/note_list.h"

bool MayBeAKit(std::string_view bytes, const ReadResult& read) {
  // A kit is taken by content for text of a shape (REAPER, a table, an
  // INI file) or for a file that begins like an SFZ file or a binary map;
  // never for XML, whose refusals say so themselves.
  const Detection detection = read.format->detection;
  return (detection == Detection::kText || detection == Detection::kMagic) && !read.map.source.wellFormed &&
         ReadsAsKit(bytes);
}

std::string TriedFormats() {
  const Detection order[] = {Detection::kMagic, Detection::kXmlRoot, Detection::kText, Detection::kFallback};
  std::vector<const char*> names;
  for (const Detection detection : order)
    for (const FormatRow& row : kFormats)
      if (row.detection == detection) names.push_back(row.triedName);
  return JoinedWithAnd(names);
}

bool ReadMapBytes(std::string_view bytes, const InputSettings& settings, ReadResult& result,
                  std::string& reason) {
  result = ReadResult();
  if (bytes.size() > kInputFileMaxBytes) {
    reason =
        "larger than " + std::to_string(kInputFileMaxBytes / (1024 * 1024)) + " MiB, more than any drum map";
    return false;
  }
  result.format = settings.format;
  if (result.format == nullptr &&
      !DetectInputFormat(bytes, settings.read.octaveOfNote60, result.format, reason)) {
    reason = "not a file drummap-export reads (tried " + TriedFormats() + "): " + reason;
    return false;
  }
  if (!result.format->read(bytes, settings.read, result.map, result.warnings, reason)) {
    // Found by content: say what the file was taken for, and how text that
    // may be a kit is read as one.
    if (settings.format == nullptr) {
      reason = std::string("read as ") + result.format->description + ": " + reason;
      if (MayBeAKit(bytes, result)) reason += "; if it is a kit, give --from kit";
    }
    return false;
  }
  // Options that this input's format has no use for are said, not ignored.
  const DrumMapFormat read = result.format->format;
  if (!settings.read.model.empty() && read != DrumMapFormat::kMidiNameDocument)
    result.warnings.push_back(
        std::string("--model is not used: only MIDI name documents have models (read as ") +
        result.format->description + ")");
  if (!settings.read.list.empty() && read != DrumMapFormat::kMidiNameDocument &&
      read != DrumMapFormat::kInstrumentDefinitions)
    result.warnings.push_back(
        std::string("--list is not used: only MIDI name documents and Cakewalk instrument definitions have "
                    "note-name lists (read as ") +
        result.format->description + ")");
  result.losses = std::move(result.map.source.losses);
  result.map.source.losses.clear();
  std::vector<std::string> names;
  names.reserve(kNoteCount);
  for (const MapNote& note : result.map.notes) names.push_back(note.name);
  result.map.namesToUtf8 = KitTextConversion(names);
  result.map.nameToUtf8 = &Utf8AsIs;
  // A file that names no note may be a kit read as something else.
  if (std::all_of(names.begin(), names.end(), [](const std::string& name) { return name.empty(); }))
    result.mayBeAKit = MayBeAKit(bytes, result);
  return true;
}

void NameTheMap(ReadResult& read, const std::string& stem, bool nameGiven, const std::string& name) {
  if (nameGiven || read.format->format == DrumMapFormat::kKit) {
    read.map.name = name;
    read.map.source.nameFrom = MapNameFrom::kCommandLine;
  } else if (read.map.name.empty()) {
    read.map.name = OneLineName(CutText(Utf8AsIs(stem), kMapNameMaxBytes));
    read.map.source.nameFrom = MapNameFrom::kFileName;
  }
}

WriteResult WriteMap(const DrumMap& map, const FormatRow& format, const WriteOptions& options) {
  WriteResult result;
  if (options.layoutByPiece || options.orderByPiece || options.colourByPiece) {
    const DrumMap arranged = ArrangedByPiece(map, format, options);
    result.bytes = format.write(arranged, options);
    result.losses = LossesWriting(arranged, format.holds, options);
    return result;
  }
  result.bytes = format.write(map, options);
  result.losses = LossesWriting(map, format.holds, options);
  return result;
}

std::string GiveTheDocumentAModelOfItsOwn(DrumMap& map, const WriteOptions& options,
                                          std::set<std::string>& models) {
  const std::string title = NoteNamesTitle(map, options);
  std::string model = title;
  for (int n = 2; models.count(model) != 0; ++n) model = title + " (" + std::to_string(n) + ")";
  models.insert(model);
  if (model != title) {
    map.name = model;
    map.nameToUtf8 = &Utf8AsIs;
  }
  return model;
}
