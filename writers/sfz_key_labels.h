// SFZ key labels: a fragment that a kit's .sfz #includes, naming its keys
// in sfizz and other SFZ players as hosts show them:
//   // Acoustic Kit
//   // Key labels for SFZ players: #include this file in a kit's .sfz
//   <control>
//   label_key36=[C1]Kick
// The title comment (NoteNamesTitle), then one label_keyN=name line for
// each named note, in note order; UTF-8 without a byte-order mark, LF.
//
// A value ends where a player ends it, so the characters that would end it
// or change it become '_': '<' (a header), '$' (a define of the including
// kit), a '/' that begins // or /* (a comment), an '=' that ends a word
// after a blank (" x=" starts the next opcode) and a '#' after a blank that
// begins #define or #include. Line breaks and the other control characters
// but TAB, and DEL, become spaces, and blanks at either end go, as the players trim
// them. Read back, every name written is the name read. In the title
// comment only line breaks and control characters matter: they become
// spaces.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/drum_map.h"

std::string WriteSfzKeyLabels(const DrumMap& map, const WriteOptions& options);

// A name (UTF-8) as a label_key value holds it, replaced as above.
std::string SfzLabelValue(std::string_view name);

// What writing loses besides the settings: "characters that the format
// cannot hold are replaced in 3 names", or nothing.
std::vector<std::string> SfzKeyLabelLosses(const DrumMap& map, const WriteOptions& options);
