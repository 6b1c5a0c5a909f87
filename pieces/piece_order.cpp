#include "pieces/piece_order.h"

#include <algorithm>
#include <tuple>

namespace {

// Unknown and silence are no piece of the kit: they come last.
int Rank(KitPiece piece) {
  return piece == KitPiece::kUnknown || piece == KitPiece::kSilence ? static_cast<int>(KitPiece::kSilence) + 1
                                                                    : static_cast<int>(piece);
}

}  // namespace

NoteOrder KitOrder(const DrumMap& map, const std::array<NotePiece, kNoteCount>& pieces) {
  DrumMap unordered;
  for (std::size_t note = 0; note < map.notes.size(); ++note)
    unordered.notes[note].name = map.notes[note].name;
  NoteOrder order = XmlNoteOrder(unordered, true);  // the named notes first, in note order
  const auto named =
      std::find_if(order.begin(), order.end(), [&](std::uint8_t note) { return !IsNamed(map.notes[note]); });
  auto key = [&](std::uint8_t note) {
    const NotePiece& p = pieces[note];
    const bool placed = Rank(p.piece) <= static_cast<int>(KitPiece::kSilence);
    // The rest keeps note order: everything but the rank is left equal.
    if (!placed) return std::make_tuple(Rank(p.piece), 0, 0, 0, 0, false, false);
    return std::make_tuple(Rank(p.piece), p.number, static_cast<int>(p.pitch),
                           static_cast<int>(p.articulation), p.degree, p.choke, p.alternative);
  };
  std::stable_sort(order.begin(), named, [&](std::uint8_t a, std::uint8_t b) { return key(a) < key(b); });
  return order;
}
