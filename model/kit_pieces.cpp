#include "model/kit_pieces.h"

#include <cstddef>

namespace {

constexpr const char* kPieceWords[] = {
    "unknown",   "kick",    "snare",       "hi-hat",     "tom",     "crash",      "ride",
    "china",     "splash",  "stack",       "cymbal",     "cowbell", "tambourine", "clap",
    "shaker",    "bongo",   "conga",       "timbale",    "agogo",   "cabasa",     "maracas",
    "whistle",   "guiro",   "claves",      "wood block", "cuica",   "triangle",   "vibraslap",
    "castanets", "surdo",   "jingle bell", "bell tree",  "sticks",  "click",      "metronome bell",
    "slap",      "scratch", "percussion",  "silence",
};
static_assert(sizeof kPieceWords / sizeof kPieceWords[0] == static_cast<std::size_t>(KitPiece::kSilence) + 1,
              "one word for each piece");

constexpr const char* kArticulationWords[] = {
    "",     "rimshot", "side stick", "rim only", "flam",  "roll",        "ghost", "snares off",
    "edge", "closed",  "half-open",  "open",     "pedal", "foot splash", "bow",   "bell",
    "edge", "mute",    "open",       "slap",     "short", "long",        "push",  "pull",
};
static_assert(sizeof kArticulationWords / sizeof kArticulationWords[0] ==
                  static_cast<std::size_t>(Articulation::kPull) + 1,
              "one word for each articulation");

}  // namespace

bool operator==(const NotePiece& a, const NotePiece& b) {
  return a.piece == b.piece && a.articulation == b.articulation && a.pitch == b.pitch &&
         a.degree == b.degree && a.number == b.number && a.count == b.count && a.choke == b.choke &&
         a.alternative == b.alternative;
}

const char* PieceWord(KitPiece piece) { return kPieceWords[static_cast<std::size_t>(piece)]; }

const char* ArticulationWord(Articulation articulation) {
  return kArticulationWords[static_cast<std::size_t>(articulation)];
}

NotePiece PieceOfName(const std::string&) { return {}; }

std::array<NotePiece, kNoteCount> PiecesOfMap(const DrumMap&) { return {}; }

std::string DescribePiece(const NotePiece& piece) {
  std::string text = PieceWord(piece.piece);
  if (piece.piece == KitPiece::kUnknown) return text;
  if (piece.number > 0) {
    text += ' ' + std::to_string(piece.number);
    if (piece.piece == KitPiece::kTom && piece.count > 0) text += " of " + std::to_string(piece.count);
  }
  if (piece.pitch == Pitch::kHigh) text += ", high";
  if (piece.pitch == Pitch::kMid) text += ", mid";
  if (piece.pitch == Pitch::kLow) text += ", low";
  if (piece.articulation != Articulation::kPlain) {
    text += ", ";
    text += ArticulationWord(piece.articulation);
    if (piece.articulation == Articulation::kOpen && piece.degree > 0)
      text += ' ' + std::to_string(piece.degree);
  }
  if (piece.choke) text += ", choke";
  return text;
}
