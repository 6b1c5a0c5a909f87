#include "export/export_map.h"

#include <string>
#include <vector>

#include "export/export_state.h"
#include "export/export_text.h"
#include "export/write_capture.h"
#include "files/atomic_file.h"
#include "formats/format_table.h"
#include "model/name_text.h"

DrumMap MapFromExportState() {
  std::vector<std::string> pads;
  pads.reserve(kPadCount);
  for (const char* name : exportState.padNames) pads.emplace_back(name);
  DrumMap map = MapFromPads(pads);
  map.name = exportState.mapName;
  map.namesToUtf8 = ExportTextIsUtf8() ? &Utf8AsIs : &ExportTextToUtf8;
  map.nameToUtf8 = &UserTextToUtf8;
  return map;
}

WriteOptions WriteOptionsFromExportState() {
  WriteOptions options;
  options.addNoteNames = exportState.addNoteNames == 1;
  options.moveEmptyPadsToEnd = exportState.moveEmptyPadsToEnd == 1;
  options.octaveOfNote60 = exportState.octaveOfNote60;
  // Converted first: in a double-byte ANSI code page '\' can be the second
  // byte of a character.
  if (!WritesAreCaptured()) options.outputStem = std::string(FileStem(UserTextToUtf8(exportState.filePath)));
  return options;
}

bool WriteDrumMap() {
  const FormatRow* format = FindDrumMapFormat(exportState.formatIndex);
  if (format == nullptr || format->write == nullptr) return false;
  const std::string bytes = format->write(MapFromExportState(), WriteOptionsFromExportState());
  if (std::string* capture = WriteCaptureBytes()) {
    capture->append(bytes);
    return true;
  }
#ifdef _WIN32
  // The file operations take UTF-8; the wizard's path is in the code page.
  return WriteWholeFile(UserTextToUtf8(exportState.filePath).c_str(), bytes);
#else
  return WriteWholeFile(exportState.filePath, bytes);
#endif
}
