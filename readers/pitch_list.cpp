#include "readers/pitch_list.h"

#include "codec/lines.h"

namespace {

// "FF51D361", "#51D361": the colour, or none for anything else.
std::optional<std::uint32_t> Colour(const std::string* text) {
  if (text == nullptr) return std::nullopt;
  std::string_view digits = TrimBlanks(*text);
  if (!digits.empty() && digits[0] == '#') digits.remove_prefix(1);
  if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : digits) {
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  if (digits.size() == 6) value |= 0xFF000000u;
  return value;
}

}  // namespace

bool ReadPitchList(const XmlElement& root, DrumMapInput& map, std::string& reason) {
  map = DrumMapInput();
  map.prefix = NotePrefix::kBracketed;
  if (!RootElementIs(root, "Music.PitchNameList", reason)) return false;
  if (const std::string* title = root.Attribute("title")) map.mapName = map.Keep(*title);
  for (const XmlElement& pitch : root.children) {
    if (pitch.name != "Music.PitchName") continue;
    int note;
    if (!NoteNumberAttribute(pitch, "pitch", "a pitch", note, reason)) return false;
    const std::string* name = pitch.Attribute("name");
    const std::optional<std::uint32_t> colour = Colour(pitch.Attribute("color"));
    if ((name == nullptr || name->empty()) && !colour) continue;
    map.AddBuilt({note, {}, {}, colour}, name != nullptr ? std::string_view(*name) : std::string_view());
    map.order.push_back(note);
  }
  map.orderStyle = OrderStyle::kListed;
  return true;
}

bool ReadPitchList(std::string_view bytes, const ReadOptions&, DrumMapInput& map, std::string& reason) {
  XmlElement root;
  return ParseXml(bytes, XmlText::kUtf8, root, reason) && ReadPitchList(root, map, reason);
}
