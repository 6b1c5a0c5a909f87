#include "readers/kit_text.h"

#include <algorithm>

#include "codec/lines.h"
#include "model/map_losses.h"
#include "model/name_text.h"

namespace {

bool StartsWith(std::string_view text, std::size_t at, const char* prefix, std::size_t size) {
  return text.substr(std::min(at, text.size())).substr(0, size) == std::string_view(prefix, size);
}

// Spaces, tabs and line ends: what editors and spreadsheets leave after the
// last line.
bool IsBlankOrLineEnd(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

bool ParseKitText(std::string_view text, std::vector<std::string>& names, std::string& reason) {
  names.assign(kPadCount, std::string());
  if (text.size() > kKitFileMaxBytes) {
    reason = "larger than 1 MiB (a kit file holds at most 96 pad names)";
    return false;
  }
  // After a UTF-8 byte-order mark, which is skipped, another one names the
  // text's real form. UTF-32's marks begin like UTF-16's: test them first.
  const std::size_t first = StartsWith(text, 0, "\xEF\xBB\xBF", 3) ? 3 : 0;
  if (StartsWith(text, first, "\xFF\xFE\0\0", 4) || StartsWith(text, first, "\0\0\xFE\xFF", 4)) {
    reason = "the file is UTF-32 text; save it as UTF-8 or ANSI text";
    return false;
  }
  if (StartsWith(text, first, "\xFF\xFE", 2) || StartsWith(text, first, "\xFE\xFF", 2)) {
    reason = "the file is UTF-16 text; save it as UTF-8 or ANSI text";
    return false;
  }
  int line = 0;
  for (const std::string_view name : InputLines(text.substr(first))) {
    if (line == kPadCount) {
      // Blank lines after the last pad are no pads.
      if (TrimBlanks(name).empty()) continue;
      reason = "more than 96 lines (one pad name a line)";
      return false;
    }
    if (name.find('\0') != std::string_view::npos) {
      reason = "line " + std::to_string(line + 1) + " holds a NUL byte (is it a text file?)";
      return false;
    }
    names[line++] = std::string(name);
  }
  return true;
}

std::size_t KitTextEnd(std::string_view text) {
  if (text.size() > kKitFileMaxBytes) return kKitFileMaxBytes + 1;
  // The end of the 96th line, its line end included: a CR that ends what
  // is read so far may be the first half of a CR LF, which the blanks
  // below pass over.
  std::size_t at = 0;
  for (int line = 0; line < kPadCount; ++line) {
    while (at < text.size() && LineEndLength(text, at) == 0) ++at;
    if (at >= text.size()) return std::string_view::npos;
    at += LineEndLength(text, at);
  }
  // Text after the 96th line: its first byte is all ParseKitText needs.
  while (at < text.size() && IsBlankOrLineEnd(text[at])) ++at;
  return at < text.size() ? at + 1 : std::string_view::npos;
}

bool ReadsAsKit(std::string_view bytes) {
  if (bytes.size() > kKitFileMaxBytes) return false;
  std::vector<std::string> names;
  std::string reason;
  return ParseKitText(bytes, names, reason);
}

Utf8Conversion KitTextConversion(const std::vector<std::string>& names) {
  // Line breaks are ASCII and never part of a character, so the whole text
  // is valid exactly when each of its lines is.
  for (const std::string& name : names)
    if (!IsValidUtf8(name)) return &Windows1252ToUtf8;
  return &Utf8AsIs;
}

bool ReadKitText(std::string_view bytes, const ReadOptions&, DrumMap& map, std::vector<std::string>&,
                 std::string& reason) {
  std::vector<std::string> names;
  if (!ParseKitText(bytes, names, reason)) return false;
  // A pad holds 254 bytes, as the wizard's does. A kit read as UTF-8 (every
  // name valid UTF-8 before the cut) keeps whole characters: the cut ends
  // at the last one that fits, so that the kit stays UTF-8.
  const bool utf8 = KitTextConversion(names) == &Utf8AsIs;
  int empty = 0;
  std::size_t cut = 0;
  for (std::string& name : names) {
    if (name.size() > kNameMaxBytes) {
      name = utf8 ? CutText(name, kNameMaxBytes) : name.substr(0, kNameMaxBytes);
      ++cut;
    }
    if (IsPlaceholder(name)) {
      name.clear();
      ++empty;
    }
  }
  map = MapFromPads(names);
  map.source.found = std::to_string(empty) + " empty pads";
  if (cut > 0) map.source.losses.push_back(CutNamesLoss(cut, kNameMaxBytes));
  return true;
}
