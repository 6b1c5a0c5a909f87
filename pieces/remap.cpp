#include "pieces/remap.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <tuple>

namespace {

// The rules, one table. A stroke the other map lacks takes the first of
// its stand-ins that the piece has there, else any stroke of the piece; a
// piece the other map lacks takes the first of its stand-ins there, struck
// the same way (or as near as it has). A choke goes only to a choke.
struct NearStrokes {
  Articulation stroke;
  Articulation nearest[4];
};
constexpr Articulation kNo = static_cast<Articulation>(-1);  // the end of a short list

constexpr NearStrokes kNearestStrokes[] = {
    // drums: a hit of the same drum, then its rim
    {Articulation::kPlain, {Articulation::kEdgeHit, Articulation::kRimshot, Articulation::kBow, kNo}},
    {Articulation::kRimshot, {Articulation::kPlain, Articulation::kRimOnly, kNo, kNo}},
    {Articulation::kSideStick, {Articulation::kRimOnly, Articulation::kRimshot, Articulation::kPlain, kNo}},
    {Articulation::kRimOnly, {Articulation::kSideStick, Articulation::kRimshot, Articulation::kPlain, kNo}},
    {Articulation::kFlam, {Articulation::kPlain, kNo, kNo, kNo}},
    {Articulation::kRoll, {Articulation::kPlain, kNo, kNo, kNo}},
    {Articulation::kGhost, {Articulation::kPlain, kNo, kNo, kNo}},
    {Articulation::kSnaresOff, {Articulation::kPlain, kNo, kNo, kNo}},
    {Articulation::kEdgeHit, {Articulation::kPlain, kNo, kNo, kNo}},
    // hi-hat: the next degree of openness; the foot's strokes
    {Articulation::kClosed, {Articulation::kHalfOpen, Articulation::kPedal, Articulation::kOpen, kNo}},
    {Articulation::kHalfOpen, {Articulation::kOpen, Articulation::kClosed, kNo, kNo}},
    {Articulation::kOpen, {Articulation::kHalfOpen, Articulation::kClosed, kNo, kNo}},
    {Articulation::kPedal, {Articulation::kClosed, Articulation::kFootSplash, kNo, kNo}},
    {Articulation::kFootSplash, {Articulation::kPedal, Articulation::kHalfOpen, Articulation::kOpen, kNo}},
    // cymbals: a ride's bow for its edge or bell; a crash's hit
    {Articulation::kBow, {Articulation::kPlain, Articulation::kEdge, kNo, kNo}},
    {Articulation::kBell, {Articulation::kBow, Articulation::kPlain, kNo, kNo}},
    {Articulation::kEdge, {Articulation::kBow, Articulation::kPlain, kNo, kNo}},
    // percussion
    {Articulation::kMute, {Articulation::kPlain, Articulation::kOpenTone, kNo, kNo}},
    {Articulation::kOpenTone, {Articulation::kPlain, Articulation::kMute, Articulation::kSlapTone, kNo}},
    {Articulation::kSlapTone, {Articulation::kOpenTone, Articulation::kPlain, Articulation::kMute, kNo}},
    {Articulation::kShort, {Articulation::kLong, Articulation::kPlain, kNo, kNo}},
    {Articulation::kLong, {Articulation::kShort, Articulation::kPlain, kNo, kNo}},
    {Articulation::kPush, {Articulation::kPull, Articulation::kPlain, kNo, kNo}},
    {Articulation::kPull, {Articulation::kPush, Articulation::kPlain, kNo, kNo}},
};
// A stroke of the piece that no list names for the one wanted: the last
// choice, so that the piece is played whenever the other map has it.
constexpr int kAnyOtherStroke = 9;

struct StandIns {
  KitPiece piece;
  KitPiece standIns[2];
};
constexpr KitPiece kNoPiece = KitPiece::kUnknown;

constexpr StandIns kFallbackPieces[] = {
    {KitPiece::kSplash, {KitPiece::kCrash, KitPiece::kChina}},
    {KitPiece::kChina, {KitPiece::kCrash, KitPiece::kSplash}},
    {KitPiece::kStack, {KitPiece::kCrash, KitPiece::kRide}},
    {KitPiece::kCymbal, {KitPiece::kCrash, KitPiece::kRide}},
    {KitPiece::kCrash, {KitPiece::kCymbal, kNoPiece}},
    {KitPiece::kRide, {KitPiece::kCymbal, kNoPiece}},
    {KitPiece::kShaker, {KitPiece::kMaracas, KitPiece::kCabasa}},
    {KitPiece::kMaracas, {KitPiece::kShaker, KitPiece::kCabasa}},
    {KitPiece::kCabasa, {KitPiece::kShaker, KitPiece::kMaracas}},
    {KitPiece::kJingleBell, {KitPiece::kTambourine, kNoPiece}},
};

// 0 for the stroke itself, 1-4 for its stand-ins, kAnyOtherStroke else.
int StrokeRank(Articulation wanted, Articulation offered) {
  if (wanted == offered) return 0;
  for (const NearStrokes& rule : kNearestStrokes) {
    if (rule.stroke != wanted) continue;
    for (int i = 0; i < 4; ++i)
      if (rule.nearest[i] == offered) return i + 1;
  }
  return kAnyOtherStroke;
}

// 0 for the piece itself, 1-2 for its stand-ins, -1 for none.
int PieceRank(KitPiece wanted, KitPiece offered) {
  if (wanted == offered) return 0;
  for (const StandIns& rule : kFallbackPieces) {
    if (rule.piece != wanted) continue;
    for (int i = 0; i < 2; ++i)
      if (rule.standIns[i] != kNoPiece && rule.standIns[i] == offered) return i + 1;
  }
  return -1;
}

int PitchIndex(Pitch pitch) { return static_cast<int>(pitch); }

// A name without case, blanks and punctuation, to find a name the piece
// of which is unknown under the same name in the other map.
std::string Plain(const std::string& name) {
  std::string plain;
  for (const char c : name) {
    if (c >= 'A' && c <= 'Z')
      plain += static_cast<char>(c - 'A' + 'a');
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80)
      plain += c;
  }
  return plain;
}

}  // namespace

MapRemap RemapMap(const DrumMap& from, const DrumMap& to) {
  MapRemap remap;
  remap.fromPieces = PiecesOfMap(from);
  remap.toPieces = PiecesOfMap(to);
  int toToms = 0;
  std::array<int, kNoteCount> ownWords{};
  std::array<std::string, kNoteCount> toNames, toPlainNames;
  for (std::size_t note = 0; note < to.notes.size(); ++note) {
    if (!IsNamed(to.notes[note])) continue;
    toNames[note] = to.namesToUtf8(to.notes[note].name);
    toPlainNames[note] = Plain(toNames[note]);
    ownWords[note] = OwnWords(toNames[note]);
    if (remap.toPieces[note].piece == KitPiece::kTom) toToms = remap.toPieces[note].count;
  }
  for (int note = 0; note < kNoteCount; ++note) {
    NoteRemap& out = remap.notes[static_cast<std::size_t>(note)];
    const MapNote& source = from.notes[static_cast<std::size_t>(note)];
    if (!IsNamed(source)) continue;
    out.named = true;
    const NotePiece& in = remap.fromPieces[static_cast<std::size_t>(note)];
    const std::string plain = Plain(from.namesToUtf8(source.name));
    if (in.piece == KitPiece::kUnknown) {
      // A name that gives no piece goes only to the same name.
      for (int target = 0; target < kNoteCount && !plain.empty(); ++target)
        if (!toNames[static_cast<std::size_t>(target)].empty() &&
            toPlainNames[static_cast<std::size_t>(target)] == plain) {
          out.toNote = target;
          out.how = RemapHow::kSame;
          break;
        }
      continue;
    }
    // A tom's place in the other kit: the highest to the highest, the floor
    // to the floor, the others spread between.
    int place = in.number;
    if (in.piece == KitPiece::kTom && toToms > 0)
      place = in.count <= 1 ? 1
                            : static_cast<int>(std::lround(static_cast<double>(in.number - 1) * (toToms - 1) /
                                                           (in.count - 1))) +
                                  1;
    // Which drum first for toms and percussion (the floor tom's rimshot goes
    // to the floor tom), the stroke first for the others (a second ride's
    // bell goes to a bell).
    const bool drumFirst = in.piece == KitPiece::kTom || in.pitch != Pitch::kAny;
    using Rank = std::tuple<int, int, int, int, int, int, int, int, int, int, int>;
    Rank best{};
    bool found = false;
    for (int target = 0; target < kNoteCount; ++target) {
      const NotePiece& offer = remap.toPieces[static_cast<std::size_t>(target)];
      if (offer.piece == KitPiece::kUnknown || offer.choke != in.choke) continue;
      const int tier = PieceRank(in.piece, offer.piece);
      if (tier < 0) continue;
      const int stroke = StrokeRank(in.articulation, offer.articulation);
      const int number = std::abs(offer.number - (tier > 0 ? in.number : place));
      const int degree = in.degree == 0 || offer.degree == 0 ? 0 : std::abs(in.degree - offer.degree);
      // An open hat without a degree takes the widest open, a half-open one
      // the least.
      const int wider = in.degree != 0                               ? 0
                        : in.articulation == Articulation::kHalfOpen ? offer.degree
                                                                     : -offer.degree;
      const int pitch = in.pitch == Pitch::kAny || offer.pitch == Pitch::kAny
                            ? 0
                            : std::abs(PitchIndex(in.pitch) - PitchIndex(offer.pitch));
      const Rank rank{tier, drumFirst ? number + pitch : 0, stroke, number, degree, pitch, wider,
                      // Of equal notes, the one of the same name: two
                      // snares stay two snares in a map of the same names.
                      toPlainNames[static_cast<std::size_t>(target)] == plain ? 0 : 1,
                      offer.alternative ? 1 : 0, ownWords[static_cast<std::size_t>(target)],
                      std::abs(target - note)};
      if (!found || rank < best) {
        best = rank;
        found = true;
        out.toNote = target;
      }
    }
    if (!found) continue;
    const auto [tier, drum, stroke, number, degree, pitch, wider, name, alternative, own, distance] = best;
    (void)drum, (void)wider, (void)name, (void)alternative, (void)own, (void)distance;
    const bool samePlace = in.piece != KitPiece::kTom ||
                           remap.toPieces[static_cast<std::size_t>(out.toNote)].number == in.number;
    if (tier > 0)
      out.how = RemapHow::kFallback;
    else if (stroke == 0 && number == 0 && degree == 0 && pitch == 0 && samePlace)
      out.how = RemapHow::kSame;
    else
      out.how = RemapHow::kNearest;
  }
  return remap;
}

const char* RemapHowWords(RemapHow how) {
  switch (how) {
    case RemapHow::kSame:
      return "same";
    case RemapHow::kNearest:
      return "nearest articulation";
    case RemapHow::kFallback:
      return "fallback";
    case RemapHow::kNone:
      break;
  }
  return "none";
}

RemapCounts CountRemap(const MapRemap& remap) {
  RemapCounts counts;
  for (int note = 0; note < kNoteCount; ++note) {
    const NoteRemap& n = remap.notes[static_cast<std::size_t>(note)];
    if (!n.named) continue;
    switch (n.how) {
      case RemapHow::kSame:
        ++counts.same;
        break;
      case RemapHow::kNearest:
        ++counts.nearest;
        break;
      case RemapHow::kFallback:
        ++counts.fallback;
        break;
      case RemapHow::kNone:
        ++counts.none;
        counts.notesWithNone.push_back(note);
        break;
    }
  }
  return counts;
}

void ApplyRemapToOutputNotes(DrumMap& map, const MapRemap& remap) {
  for (std::size_t note = 0; note < map.notes.size(); ++note) {
    const NoteRemap& n = remap.notes[note];
    if (!n.named) continue;
    if (n.how == RemapHow::kNone)
      map.notes[note].settings.mute = true;
    else
      map.notes[note].settings.outputNote = n.toNote;
  }
}
