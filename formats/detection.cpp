#include "formats/detection.h"

#include <algorithm>

#include "codec/lines.h"
#include "codec/xml_reader.h"
#include "readers/kit_text.h"

namespace {

std::string_view AfterBomAndSpace(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  const std::size_t start = bytes.find_first_not_of(" \t\r\n");
  return start == std::string_view::npos ? std::string_view() : bytes.substr(start);
}

}  // namespace

std::string XmlRootName(std::string_view bytes) {
  std::string_view text = AfterBomAndSpace(bytes);
  while (text.size() > 1 && text[0] == '<') {
    const char* end = text.substr(0, 4) == "<!--" ? "-->"
                      : text[1] == '?'            ? "?>"
                      : text[1] == '!'            ? ">"
                                                  : nullptr;
    if (end == nullptr) {
      const std::size_t length = std::min(text.find_first_of(" \t\r\n/>", 1), text.size());
      return std::string(text.substr(1, length - 1));
    }
    const std::size_t found = text.find(end);
    if (found == std::string_view::npos) return std::string();
    text = AfterBomAndSpace(text.substr(found + std::string_view(end).size()));
  }
  return std::string();
}

namespace {

const FormatRow* FirstThatLooks(Detection detection, std::string_view bytes, std::int32_t octaveOfNote60) {
  for (const FormatRow& row : kFormats)
    if (row.detection == detection && row.looks != nullptr && row.looks(bytes, octaveOfNote60)) return &row;
  return nullptr;
}

}  // namespace

bool DetectInputFormat(std::string_view bytes, std::int32_t octaveOfNote60, const FormatRow*& format,
                       std::string& reason) {
  // UTF-32 and UTF-16, also after a UTF-8 byte-order mark; UTF-32's marks
  // begin like UTF-16's, so they are tried first.
  const std::string_view text = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? bytes.substr(3) : bytes;
  if (text.substr(0, 4) == std::string_view("\xFF\xFE\0\0", 4) ||
      text.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4)) {
    reason = "the file is UTF-32 text, which is not read; save it as UTF-8";
    return false;
  }
  if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
    reason = "the file is UTF-16 text, which is not read; save it as UTF-8";
    return false;
  }
  if ((format = FirstThatLooks(Detection::kMagic, bytes, octaveOfNote60)) != nullptr) return true;
  const std::string_view start = AfterBomAndSpace(bytes);
  if (!start.empty() && start[0] == '<') {
    const std::string root = XmlRootName(bytes);
    for (const FormatRow& row : kFormats)
      if (row.detection == Detection::kXmlRoot && root == row.xmlRoot) {
        format = &row;
        return true;
      }
    // The parser's own reason where the document is no good XML (a DOCTYPE
    // with declarations, a cut file, a kit whose first pad is "<empty>").
    XmlReader xml(bytes, XmlText::kBytes);
    std::string parseReason;
    const std::string_view parsedRoot = xml.Next() == XmlReader::kStart ? xml.Name() : std::string_view();
    if (!xml.Finish(parseReason))
      reason = "taken for XML (it begins with '<'): " + parseReason +
               (ReadsAsKit(bytes) ? "; if it is a kit, give --from kit" : "");
    else
      reason = "an XML file with the root element <" + std::string(parsedRoot.substr(0, 40)) + ">";
    return false;
  }
  if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
    reason = "binary data (line " + std::to_string(LineNumberAt(bytes, nul)) + " holds a NUL byte)";
    return false;
  }
  if ((format = FirstThatLooks(Detection::kText, bytes, octaveOfNote60)) != nullptr) return true;
  for (const FormatRow& row : kFormats)
    if (row.detection == Detection::kFallback) {
      format = &row;
      return true;
    }
  reason = "text of no kind that is read";
  return false;
}
