// Reads REAPER note names: comment lines beginning with # or //, note lines
// "NUMBER NAME" (the number 0-127, then spaces or TABs, then the name), CC
// lines ("CC7 Volume") ignored, empty lines skipped. The map's title is the
// first comment line before the first note line that is no generic line
// (IsGenericTitle: REAPER's fixed "// MIDI note name map" headers, rules
// of dashes); a section comment further down never is. Lines end in LF,
// CR LF or a CR alone (codec/lines.h).
#pragma once

#include <string>
#include <string_view>

#include "model/drum_map_input.h"

// Whether the text is REAPER's note names:
// - kReaper: its first line that is not empty is a comment, or every line
//   that is not empty is a comment, a note line (a note 0-127) or a CC line
//   and one is a note line (a note named twice included: the reader warns);
// - kMostly: some lines are none of these, but most lines that are not
//   empty are note lines. Such a file is REAPER's with odd lines (a
//   "[Drums]" header, a typo), unless another text format fits it.
enum class ReaperShape { kNone, kReaper, kMostly };
ReaperShape LooksLikeReaperNoteNames(std::string_view text);

// Lines that are no comment, note line of a note 0-127 or CC line refuse
// the file, naming the first, unless most lines that are not empty are note
// lines: then each is skipped with a warning (kWarningsOfAKind of them, then
// a count) and a last warning says what was assumed and that --from kit
// reads the file as a kit.
bool ReadReaperNoteNames(std::string_view text, const ReadOptions& options, DrumMapInput& map,
                         std::string& reason);
