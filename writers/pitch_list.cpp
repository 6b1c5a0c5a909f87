#include "writers/pitch_list.h"

#include "codec/xml_escape.h"
#include "model/map_losses.h"
#include "writers/note_list.h"

namespace {

// ARGB as Studio One writes it: eight hexadecimal digits, no '#'.
std::string ColourText(std::uint32_t colour) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text(8, '0');
  for (int i = 7; i >= 0; --i, colour >>= 4) text[static_cast<std::size_t>(i)] = kDigits[colour & 0xF];
  return text;
}

}  // namespace

std::string WritePitchList(const DrumMap& map, const WriteOptions& options) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Music.PitchNameList title=\"";
  AppendXmlEscapedUtf8(out, NoteNamesTitle(map, options));
  out += "\">\n";
  for (const NamedNote& note : ListedNotes(map, options)) {
    out += "  <Music.PitchName pitch=\"" + std::to_string(note.note) + '"';
    if (!note.name.empty()) {
      out += " name=\"";
      AppendXmlEscapedUtf8(out, note.name);
      out += '"';
    }
    if (const auto& colour = map.notes[static_cast<std::size_t>(note.note)].colour)
      out += " color=\"" + ColourText(*colour) + '"';
    out += "/>\n";
  }
  out += "</Music.PitchNameList>\n";
  return out;
}

std::vector<std::string> PitchListLosses(const DrumMap& map, const WriteOptions& options) {
  const std::size_t replaced = NamesWithReplacedCharacters(
      map, options, [](std::string_view text) { return XmlEscapingReplaces(text, true); }, true);
  if (replaced == 0) return {};
  return {ReplacedCharactersLoss(replaced)};
}
