#include "formats/output_format.h"

#include <cstring>

namespace {

bool SameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

// The file's name without its folder (either separator).
std::string_view FileName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Whether `name` ends in "SUFFIX.EXTENSION".
bool EndsIn(std::string_view name, std::string_view suffix, std::string_view extension) {
  const std::size_t size = suffix.size() + 1 + extension.size();
  if (name.size() <= size) return false;
  const std::string_view end = name.substr(name.size() - size);
  return SameAscii(end.substr(0, suffix.size()), suffix) && end[suffix.size()] == '.' &&
         SameAscii(end.substr(suffix.size() + 1), extension);
}

}  // namespace

// Whether `name` ends in one of `format`'s extensions: its own, and ".xml"
// for the XML drum map, which is XML.
bool HasExtension(std::string_view name, const FormatRow& format) {
  return EndsIn(name, "", format.defaultExtension) ||
         (format.format == DrumMapFormat::kXml && EndsIn(name, "", "xml"));
}

bool FitsFormat(std::string_view path, const FormatRow& format) {
  return HasExtension(FileName(path), format);
}

const FormatRow* FormatOfFileName(std::string_view path) {
  const std::string_view name = FileName(path);
  const FormatRow* found = nullptr;
  int fitting = 0;
  for (const FormatRow* row : WrittenFormats()) {
    if (!HasExtension(name, *row)) continue;
    ++fitting;
    found = row;
  }
  if (fitting == 1) return found;
  // A shared extension: the suffix of drummap-export's own names tells.
  for (const FormatRow* row : WrittenFormats())
    if (std::strlen(row->fileNameSuffix) > 0 && EndsIn(name, row->fileNameSuffix, row->defaultExtension))
      return row;
  return nullptr;
}

bool FitsMovedPart(std::string_view path, bool riff) {
  const std::string_view name = FileName(path);
  if (riff) return EndsIn(name, "", "rmi");
  return EndsIn(name, "", "mid") || EndsIn(name, "", "midi") || EndsIn(name, "", "smf");
}
