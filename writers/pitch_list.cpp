#include "writers/pitch_list.h"

#include "codec/xml_escape.h"
#include "model/map_losses.h"
#include "writers/note_list.h"

namespace {

// ARGB as Studio One writes it: eight hexadecimal digits, no '#'.
void AppendColour(std::string& out, std::uint32_t colour) {
  static const char kDigits[] = "0123456789ABCDEF";
  char text[8];
  for (int i = 7; i >= 0; --i, colour >>= 4) text[i] = kDigits[colour & 0xF];
  out.append(text, sizeof text);
}

}  // namespace

std::string WritePitchList(const DrumMap& map, const WriteOptions& options) {
  const std::string title = NoteNamesTitle(map, options);
  const NoteNames notes = ListedNotes(map, options);
  // One buffer: the title and names with room for escapes, each note's
  // line with a colour.
  std::string out;
  out.reserve(120 + 2 * (title.size() + notes.TextSize()) + 60 * notes.size());
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Music.PitchNameList title=\"";
  AppendXmlEscapedUtf8(out, title);
  out += "\">\n";
  for (const NamedNote& note : notes) {
    out += "  <Music.PitchName pitch=\"";
    out += std::to_string(note.note);
    out += '"';
    if (!note.name.empty()) {
      out += " name=\"";
      AppendXmlEscapedUtf8(out, note.name);
      out += '"';
    }
    if (const auto& colour = map.notes[static_cast<std::size_t>(note.note)].colour) {
      out += " color=\"";
      AppendColour(out, *colour);
      out += '"';
    }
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
