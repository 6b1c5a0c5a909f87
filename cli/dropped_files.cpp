#include "cli/dropped_files.h"

#include <algorithm>

#include "cli/drummap_export.h"
#include "files/file_ops.h"
#include "files/input_file.h"
#include "formats/conversion.h"
#include "formats/format_table.h"

bool LooksLikeDroppedFiles(const std::vector<std::string>& args) {
  if (args.empty()) return false;
  for (const std::string& arg : args) {
    if (arg.empty() || arg[0] == '-') return false;
    // Something that exists; the conversion says why it cannot be read.
    FileId id;
    if (!FindFileId(arg.c_str(), id)) return false;
  }
  return true;
}

int ConvertDroppedFiles(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
  int status = 0;
  for (const std::string& file : files) {
    // Every format written but the file's own (when it is read as one).
    std::string bytes, reason;
    ReadResult read;
    const FormatRow* own = nullptr;
    if (ReadInputFile(file, kInputFileMaxBytes, bytes, reason) &&
        ReadMapBytes(bytes, InputSettings(), read, reason))
      own = read.format;
    std::string formats;
    for (const FormatRow* format : WrittenFormats())
      if (format != own) formats += (formats.empty() ? "" : ",") + std::string(format->commandLineName);
    const std::size_t slash = file.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string("./") : file.substr(0, slash + 1);
    const char* args[] = {"drummap-export", "--format", formats.c_str(), "-o", folder.c_str(), file.c_str()};
    status = std::max(status, RunDrumMapExport(6, args, out, err));
  }
  return status;
}
