#include "model/notes_to_map.h"

#include "codec/lines.h"
#include "model/drum_map_order.h"
#include "model/map_losses.h"
#include "model/name_text.h"
#include "model/note_name.h"

namespace {

// The prefix that "Add note names" writes before the name of `note`, in the
// input's style.
std::string OwnPrefix(int note, NotePrefix style, std::int32_t octaveOfNote60) {
  if (style == NotePrefix::kNone) return {};
  if (style == NotePrefix::kBracketed) return BracketedNoteName(note, octaveOfNote60);
  char name[kNoteNameSize];
  FormatNoteName(name, note, octaveOfNote60);
  return name;
}

// Quoted for a warning: at most 40 bytes of it.
std::string Quoted(const std::string& name) {
  return "\"" + (name.size() > 40 ? CutText(name, 40) + "..." : name) + "\"";
}

// The file's order made whole: each note once, the notes it leaves out
// after it in note order. Empty when it names a note that is none.
std::vector<int> WholeOrder(const std::vector<int>& listed) {
  std::vector<int> order;
  bool seen[kNoteCount] = {};
  for (const int note : listed) {
    if (note < 0 || note >= kNoteCount) return {};
    if (seen[note]) continue;
    seen[note] = true;
    order.push_back(note);
  }
  for (int note = 0; note < kNoteCount; ++note)
    if (!seen[note]) order.push_back(note);
  return order;
}

void KeepOrder(const DrumMapInput& input, DrumMap& map) {
  if (input.orderStyle == OrderStyle::kNone || input.order.empty()) return;
  std::vector<int> listed = input.order;
  if (input.orderStyle == OrderStyle::kListed) {
    // The notes listed (named or coloured) in their order, then the others
    // as the XML map lists them.
    auto isListed = [&map](int note) {
      return IsNamed(map.notes[note]) || map.notes[note].colour.has_value();
    };
    std::vector<int> named;
    for (const int note : listed)
      if (note >= 0 && note < kNoteCount && isListed(note)) named.push_back(note);
    bool ascending = true;
    for (std::size_t i = 1; i < named.size(); ++i) ascending = ascending && named[i - 1] < named[i];
    if (ascending) return;
    listed = named;
    for (const std::uint8_t note : XmlNoteOrder(map, true))
      if (!isListed(note)) listed.push_back(note);
  }
  const std::vector<int> whole = WholeOrder(listed);
  if (whole.size() != static_cast<std::size_t>(kNoteCount)) return;
  NoteOrder order{};
  for (int i = 0; i < kNoteCount; ++i) order[i] = static_cast<std::uint8_t>(whole[i]);
  if (input.orderStyle == OrderStyle::kXml && IsDefaultXmlOrder(map, order)) return;
  if (input.orderStyle == OrderStyle::kBinary && IsDefaultBinaryPositions(map, PositionsFromOrder(order)))
    return;
  map.order = order;
}

}  // namespace

DrumMap NotesToMap(const DrumMapInput& input, const ReadOptions& options,
                   std::vector<std::string>& warnings) {
  DrumMap map;
  warnings.insert(warnings.end(), input.warnings.begin(), input.warnings.end());
  std::size_t twice = 0, cut = 0, replaced = 0;
  bool named[kNoteCount] = {};
  bool placed[kNoteCount] = {};
  for (const InputNote& entry : input.notes) {
    if (entry.note < 0 || entry.note >= kNoteCount) continue;
    std::string name = OneLineName(std::string(entry.name));
    const std::string prefix =
        options.keepPrefixes ? std::string() : OwnPrefix(entry.note, input.prefix, options.octaveOfNote60);
    if (!prefix.empty() && name.compare(0, prefix.size(), prefix) == 0)
      name = std::string(TrimBlanks(std::string_view(name).substr(prefix.size())));
    // Cut, and without the blank a cut may leave at the end.
    const bool cutHere = name.size() > kNameMaxBytes;
    name = OneLineName(CutText(name, kNameMaxBytes));
    if (IsPlaceholder(name)) name.clear();
    MapNote& note = map.notes[entry.note];
    if (!name.empty() && named[entry.note]) {
      if (++twice <= kWarningsOfAKind)
        warnings.push_back("note " + std::to_string(entry.note) + " is named twice: " + Quoted(note.name) +
                           " is kept, " + Quoted(name) + " is left out");
      continue;
    }
    // A later entry without a name does not undo an earlier one's settings.
    if (placed[entry.note] && name.empty()) continue;
    placed[entry.note] = true;
    if (!name.empty()) {
      named[entry.note] = true;
      note.name = name;
      cut += cutHere ? 1 : 0;
      replaced += OneLineNameReplaces(std::string(entry.name)) ? 1 : 0;
    }
    note.settings = entry.settings;
    note.colour = entry.colour;
  }
  twice += input.entriesLeftOut;
  if (twice > kWarningsOfAKind)
    warnings.push_back("... and " + std::to_string(twice - kWarningsOfAKind) +
                       " more names of notes named before");
  const std::string mapName = OneLineName(std::string(input.mapName));
  map.name = OneLineName(CutText(mapName, kMapNameMaxBytes));
  KeepOrder(input, map);
  map.source = input.source;
  if (!map.name.empty()) map.source.nameFrom = MapNameFrom::kInput;
  // What reading changed: each a loss, said once with a count.
  replaced += OneLineNameReplaces(std::string(input.mapName)) ? 1 : 0;
  if (replaced > 0) map.source.losses.push_back(ReplacedOnReadingLoss(replaced));
  if (cut > 0) map.source.losses.push_back(CutNamesLoss(cut, kNameMaxBytes));
  if (mapName.size() > kMapNameMaxBytes)
    map.source.losses.push_back("the map's name is cut to " + std::to_string(kMapNameMaxBytes) + " bytes");
  return map;
}
