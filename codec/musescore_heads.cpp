#include "codec/musescore_heads.h"

#include <iterator>

namespace {

// Indexed by head symbol. Every name is a notehead group of both MuseScore 3
// and 4, which write and read it by this name.
const char* const kHeadsBySymbol[] = {
    "normal",           // 0
    "cross",            // 1
    "diamond",          // 2
    "triangle-up",      // 3
    "triangle-down",    // 4
    "slash",            // 5
    "xcircle",          // 6
    "plus",             // 7
    "withx",            // 8
    "circled",          // 9
    "circled-large",    // 10
    "slashed1",         // 11
    "slashed2",         // 12
    "diamond-old",      // 13
    "large-arrow",      // 14
    "heavy-cross",      // 15
    "heavy-cross-hat",  // 16
};
static_assert(std::size(kHeadsBySymbol) == kLastHeadSymbolWithMuseScoreHead + 1, "one head a symbol");

// The head groups of MuseScore 1.x by number, as MuseScore's reader of old
// files converts them; its "triangle" is today's triangle-down.
const char* const kOldHeads[] = {
    "normal", "cross", "diamond", "triangle-down", "mi",        "slash", "xcircle", "do", "re",
    "fa",     "la",    "ti",      "sol",           "altbrevis",
};

// The steps of the white keys within an octave, C to B, and back.
constexpr int kWhiteKeyOfStep[] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kStepOfKey[] = {0, -1, 1, -1, 2, 3, -1, 4, -1, 5, -1, 6};
// The diatonic step (C-1 = 0, counted in white keys) on line 0, F5.
constexpr int kStepOfTopLine = 45;

}  // namespace

const char* MuseScoreHeadOfSymbol(int symbol) {
  if (symbol < 0 || symbol > kLastHeadSymbolWithMuseScoreHead) return nullptr;
  return kHeadsBySymbol[symbol];
}

std::optional<int> SymbolOfMuseScoreHead(std::string_view name) {
  for (int symbol = 0; symbol <= kLastHeadSymbolWithMuseScoreHead; ++symbol)
    if (name == kHeadsBySymbol[symbol]) return symbol;
  return std::nullopt;
}

const char* MuseScoreHeadOfOldNumber(int number) {
  if (number < 0 || number >= static_cast<int>(std::size(kOldHeads))) return nullptr;
  return kOldHeads[number];
}

std::optional<int> MuseScoreLineOfNote(int note) {
  if (note < 0 || note > 127 || kStepOfKey[note % 12] < 0) return std::nullopt;
  return kStepOfTopLine - (note / 12 * 7 + kStepOfKey[note % 12]);
}

std::optional<int> NoteOnMuseScoreLine(long long line) {
  if (line > kStepOfTopLine || line < kStepOfTopLine - 127) return std::nullopt;
  const int step = kStepOfTopLine - static_cast<int>(line);
  const int note = step / 7 * 12 + kWhiteKeyOfStep[step % 7];
  if (note > 127) return std::nullopt;
  return note;
}
