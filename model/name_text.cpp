#include "model/name_text.h"

#include "codec/lines.h"
#include "codec/utf8_conversion.h"

std::string_view CutTextView(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t end = limit;
  if (IsValidUtf8(text))
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::string CutText(const std::string& text, std::size_t limit) {
  return std::string(CutTextView(text, limit));
}

std::string_view OneLineName(std::string_view name, std::string& changed) {
  const auto isControl = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
  // Without a control character and without the bytes that begin U+FFFE
  // and U+FFFF nothing inside changes.
  bool control = false;
  for (const char c : name) control = control || isControl(c);
  if (!control && name.find("\xEF\xBF") == std::string_view::npos) return TrimBlanks(name);
  changed.assign(name);
  for (char& c : changed)
    if (isControl(c)) c = ' ';
  // U+FFFE and U+FFFF are no XML characters: the writers of the XML formats
  // put U+FFFD in their place, and so does reading.
  if (IsValidUtf8(changed)) {
    for (std::size_t i = 0; i + 2 < changed.size(); ++i)
      if (changed.compare(i, 2, "\xEF\xBF") == 0 && (changed[i + 2] == '\xBE' || changed[i + 2] == '\xBF'))
        changed[i + 2] = '\xBD';
  }
  return TrimBlanks(changed);
}

std::string OneLineName(const std::string& name) {
  std::string changed;
  return std::string(OneLineName(std::string_view(name), changed));
}

bool OneLineNameReplaces(std::string_view name) {
  const auto endsGo = [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; };
  std::size_t first = 0, last = name.size();
  while (first < last && endsGo(name[first])) ++first;
  while (last > first && endsGo(name[last - 1])) --last;
  for (std::size_t i = first; i < last; ++i)
    if (static_cast<unsigned char>(name[i]) < 0x20 || name[i] == 0x7F) return true;
  const std::string_view inside(name.data() + first, last - first);
  if (inside.find("\xEF\xBF") == std::string_view::npos || !IsValidUtf8(name)) return false;
  for (std::size_t i = 0; i + 2 < inside.size(); ++i)
    if (inside.compare(i, 2, "\xEF\xBF") == 0 && (inside[i + 2] == '\xBE' || inside[i + 2] == '\xBF'))
      return true;
  return false;
}

bool IsWebAddress(std::string_view title) {
  return (title.substr(0, 7) == "http://" || title.substr(0, 8) == "https://") &&
         title.find_first_of(" \t") == std::string_view::npos;
}

std::string_view FileStem(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  const std::size_t dot = path.rfind('.');
  if (dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
  return path;
}

std::string NoteNameText(std::string_view utf8) {
  std::string out;
  AppendNoteNameText(out, utf8);
  return out;
}

void AppendNoteNameText(std::string& out, std::string_view utf8) {
  std::size_t first = 0, last = utf8.size();
  while (first < last && IsBlank(utf8[first])) ++first;
  while (last > first && IsBlank(utf8[last - 1])) --last;
  if (out.empty()) out.reserve(last - first);
  for (std::size_t i = first; i < last; ++i) {
    // U+0080-U+009F are C2 80 to C2 9F.
    if (utf8[i] == '\xC2' && i + 1 < last && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out += utf8[i];
    }
  }
}

void AppendOnOneLine(std::string& out, std::string_view text) {
  for (const char c : text) out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
}

bool IsGenericTitle(std::string_view line) {
  std::string lower;
  bool letterOrDigit = false;
  for (const char c : line) {
    const char small = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    letterOrDigit = letterOrDigit || (small >= 'a' && small <= 'z') || (c >= '0' && c <= '9') ||
                    static_cast<unsigned char>(c) >= 0x80;
    lower += small;
  }
  if (!letterOrDigit) return true;
  const std::string_view text = TrimBlanks(lower);
  return text.rfind("midi note", 0) == 0 && text.find("name map") != std::string_view::npos;
}
