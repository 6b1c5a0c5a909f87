#include "cli/dropped_files.h"

#include "cli/command_line.h"
#include "cli/drummap_export.h"
#include "files/file_ops.h"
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
  // One run over all the files: each is an input of it, so that no output
  // replaces another dropped file, and every output sees the others.
  Options options;
  options.formats = WrittenFormats();
  options.inputs = files;
  options.besideInputs = true;
  return RunExport(options, out, err);
}
