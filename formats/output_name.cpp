#include "formats/output_name.h"

#include <algorithm>
#include <cstring>

#include "codec/utf8_conversion.h"
#include "formats/format_table.h"

namespace {

bool CannotStandInFileName(unsigned char c) {
  return c < 0x20 || c == 0x7F || std::strchr("/\\:*?\"<>|", c) != nullptr;
}

bool IsWindowsDeviceName(std::string stem) {
  for (char& c : stem)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
  // COM0-COM9 and LPT0-LPT9, and the superscript digits 1, 2 and 3, in the
  // ANSI code page and in UTF-8.
  if (stem.size() < 4 || (stem.compare(0, 3, "COM") != 0 && stem.compare(0, 3, "LPT") != 0)) return false;
  const std::string digit = stem.substr(3);
  return (digit.size() == 1 && std::strchr("0123456789\xB9\xB2\xB3", digit[0]) != nullptr &&
          digit[0] != '\0') ||
         digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

}  // namespace

std::string DefaultOutputFileName(const std::string& mapName, const char* extension) {
  // The same UTF-8 text as the title: 8-bit text is read as Windows-1252.
  std::string name = Utf8AsIs(mapName);
  // The C1 controls (C2 80 to C2 9F) are control characters too.
  for (std::size_t i = 0; i + 1 < name.size(); ++i)
    if (name[i] == '\xC2' && static_cast<unsigned char>(name[i + 1]) <= 0x9F &&
        static_cast<unsigned char>(name[i + 1]) >= 0x80)
      name.replace(i, 2, "_");
  if (name.find_first_not_of(" \t") == std::string::npos) name = "Untitled";
  for (char& c : name)
    if (CannotStandInFileName(static_cast<unsigned char>(c))) c = '_';
  // No hidden file, and nothing another program's command line takes for an
  // option.
  for (std::size_t i = 0; i < name.size() && name[i] == '.'; ++i) name[i] = '_';
  if (name[0] == '-') name[0] = '_';
  // "NUL.x.drm" names the device too: what counts is the part before the
  // first dot, without the trailing spaces that Windows ignores there.
  std::size_t stem = std::min(name.find('.'), name.size());
  while (stem > 0 && name[stem - 1] == ' ') --stem;
  if (IsWindowsDeviceName(name.substr(0, stem))) name.insert(stem, "_");
  return name + "." + extension;
}

OutputFileType FileTypeOf(const FormatRow& format) {
  return {format.fileNameSuffix, format.defaultExtension};
}

std::string MovedPartStem(const std::string& partStem, const std::string& mapName) {
  return partStem + " (" + mapName + ")";
}

OutputFileType MovedPartFileType(bool riff) { return {"", riff ? "rmi" : "mid"}; }

std::string OutputFileName(const std::string& stem, const FormatRow& format) {
  return OutputFileName(stem, FileTypeOf(format));
}

std::string OutputFileName(const std::string& stem, const OutputFileType& type) {
  return DefaultOutputFileName(stem + type.suffix, type.extension);
}

OutputNameChoice ChooseOutputFileName(const std::string& stem, const FormatRow& format,
                                      const std::function<bool(const std::string& name)>& taken,
                                      const std::function<bool(const std::string& name)>& there) {
  return ChooseOutputFileName(stem, FileTypeOf(format), taken, there);
}

OutputNameChoice ChooseOutputFileName(const std::string& stem, const OutputFileType& type,
                                      const std::function<bool(const std::string& name)>& taken,
                                      const std::function<bool(const std::string& name)>& there) {
  OutputNameChoice choice;
  const std::string name = OutputFileName(stem, type);
  if (!taken(name)) {
    choice.name = name;
    return choice;
  }
  choice.gaveWay = name;
  for (int n = 2; n < 10000; ++n) {
    std::string numbered =
        DefaultOutputFileName(stem + type.suffix + " (" + std::to_string(n) + ")", type.extension);
    if (taken(numbered)) continue;
    if (there && there(numbered)) {
      choice.passed.push_back(std::move(numbered));
      continue;
    }
    choice.name = std::move(numbered);
    return choice;
  }
  return choice;
}
