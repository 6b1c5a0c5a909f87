// What the MuseScore drumset reader and writer share: the heads of a drum
// (MuseScore's notehead group names, <head>) against the head symbols of the
// XML drum map (HeadSymbol, 0 = the normal head), and the staff line of a
// drum (<line>) against a display note.
#pragma once

#include <optional>
#include <string_view>

// Symbols 0 to kLastHeadSymbolWithMuseScoreHead have a MuseScore head.
constexpr int kLastHeadSymbolWithMuseScoreHead = 16;
// From this symbol on (heavy-cross, heavy-cross-hat) the heads are
// MuseScore 4's: MuseScore 3 reads them as the normal head.
constexpr int kFirstHeadSymbolOnlyInMuseScore4 = 15;

// The MuseScore head of a head symbol ("cross" for 1), or null when
// MuseScore has none for it.
const char* MuseScoreHeadOfSymbol(int symbol);

// The head symbol of a MuseScore head name ("normal" is 0), or none for a
// head without a symbol ("swiss-rudiments-flam", "custom", anything unknown).
std::optional<int> SymbolOfMuseScoreHead(std::string_view name);

// The MuseScore head of a numeric <head> of older files (1.x, some 3.0x
// templates), as MuseScore converts them: 0 normal, 1 cross, 2 diamond,
// 3 triangle-down, ... 13 altbrevis. Null for any other number, which
// MuseScore reads as the normal head.
const char* MuseScoreHeadOfOldNumber(int number);

// MuseScore's staff line: 0 is the top line of a five-line staff, each step
// down (a line or a space) adds 1, as on a treble staff: line 0 is F5 (note
// 77), line 3 C5 (72), line 8 E4 (64). A drum's line when nothing sets it,
// and the line Edit Drumset gives a new drum (MuseScore's drums start on
// line 0), is kMuseScoreDefaultLine.
constexpr int kMuseScoreDefaultLine = 0;

// The line of a white-key note; none for a black key or a note outside 0-127.
std::optional<int> MuseScoreLineOfNote(int note);

// The white key on a line, or none when it is outside 0-127 (lines -29 to
// 45 hold notes).
std::optional<int> NoteOnMuseScoreLine(long long line);
