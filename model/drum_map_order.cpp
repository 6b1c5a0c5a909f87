#include "model/drum_map_order.h"

namespace {

NoteOrder NoteNumbers() {
  NoteOrder order{};
  for (int note = 0; note < kNoteCount; ++note) order[note] = static_cast<std::uint8_t>(note);
  return order;
}

NoteOrder DefaultXmlOrder(const DrumMap& map) {
  NoteOrder order{};
  int next = 0;
  auto add = [&](int first, int last, bool named) {
    for (int note = first; note < last; ++note)
      if (IsNamed(map.notes[note]) == named) order[next++] = static_cast<std::uint8_t>(note);
  };
  add(0, kNoteCount, true);
  add(kFirstPadNote, kFirstPadNote + kPadCount, false);
  add(0, kFirstPadNote, false);
  add(kFirstPadNote + kPadCount, kNoteCount, false);
  return order;
}

NoteOrder DefaultBinaryPositions(const DrumMap& map) {
  int named = 0;
  for (const MapNote& note : map.notes) named += IsNamed(note) ? 1 : 0;
  NoteOrder positions{};
  int namedCounter = 0;
  int running = named;
  for (int note = 0; note < kNoteCount; ++note)
    positions[note] = static_cast<std::uint8_t>(IsNamed(map.notes[note]) ? namedCounter++ : running++);
  return positions;
}

}  // namespace

bool IsPermutation(const NoteOrder& values) {
  bool seen[kNoteCount] = {};
  for (const std::uint8_t value : values) {
    if (value >= kNoteCount || seen[value]) return false;
    seen[value] = true;
  }
  return true;
}

NoteOrder OrderFromPositions(const NoteOrder& positions) {
  NoteOrder order{};
  for (int note = 0; note < kNoteCount; ++note) order[positions[note]] = static_cast<std::uint8_t>(note);
  return order;
}

NoteOrder PositionsFromOrder(const NoteOrder& order) { return OrderFromPositions(order); }

NoteOrder XmlNoteOrder(const DrumMap& map, bool moveEmptyPadsToEnd) {
  if (!moveEmptyPadsToEnd) return NoteNumbers();
  return map.order ? *map.order : DefaultXmlOrder(map);
}

NoteOrder BinaryNotePositions(const DrumMap& map, bool moveEmptyPadsToEnd) {
  if (!moveEmptyPadsToEnd) return NoteNumbers();
  return map.order ? PositionsFromOrder(*map.order) : DefaultBinaryPositions(map);
}

bool IsDefaultXmlOrder(const DrumMap& map, const NoteOrder& order) { return order == DefaultXmlOrder(map); }

bool IsDefaultBinaryPositions(const DrumMap& map, const NoteOrder& positions) {
  return positions == DefaultBinaryPositions(map);
}
