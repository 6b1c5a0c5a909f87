#include "readers/pitch_list.h"

#include "codec/lines.h"
#include "codec/xml_reader.h"
#include "readers/xml_text.h"

namespace {

// "FF51D361", "#51D361": the colour, or none for anything else.
std::optional<std::uint32_t> Colour(const std::string_view* text) {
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

bool ReadPitchList(std::string_view bytes, const ReadOptions&, DrumMapInput& map, std::string& reason) {
  map = DrumMapInput();
  map.prefix = NotePrefix::kBracketed;
  XmlReader xml(bytes, XmlText::kUtf8);
  for (XmlReader::Event event; (event = xml.Next()) != XmlReader::kDone;) {
    if (event == XmlReader::kError) {
      reason = xml.Reason();
      return false;
    }
    if (event != XmlReader::kStart) continue;
    if (xml.Depth() == 1) {
      if (xml.Name() != "Music.PitchNameList")
        return RefuseAfterReading(xml, WrongRootReason(xml.Name(), "Music.PitchNameList"), reason);
      if (const std::string_view* title = xml.Attribute("title")) map.mapName = KeepXmlText(map, xml, *title);
      continue;
    }
    if (xml.Depth() != 2 || xml.Name() != "Music.PitchName") continue;
    int note;
    std::string refusal;
    if (!NoteNumberAttribute(xml, "pitch", "a pitch", note, refusal))
      return RefuseAfterReading(xml, std::move(refusal), reason);
    const std::string_view* name = xml.Attribute("name");
    const std::optional<std::uint32_t> colour = Colour(xml.Attribute("color"));
    if ((name == nullptr || name->empty()) && !colour) continue;
    AddXmlNote(map, xml, {note, {}, {}, colour}, name != nullptr ? *name : std::string_view());
    map.order.push_back(note);
  }
  map.orderStyle = OrderStyle::kListed;
  return true;
}
