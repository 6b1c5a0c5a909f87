// Cakewalk instrument definitions (.ins): an INI-like text in sections
// (".Patch Names", ".Note Names", ".Controller Names", ".Instrument
// Definitions" ...), each holding lists in [brackets]. A note-name list has
// "36=Kick" lines and may take another list's names with "BasedOn=" (its own
// lines win); an instrument names the list of its keys with
// "Key[bank,patch]=List" and marks itself as drums with "Drum[bank,patch]=1".
// ';' begins a comment anywhere on a line. Cakewalk reads and writes them in
// the ANSI code page: names are read as Windows-1252 unless the file begins
// with a UTF-8 byte-order mark.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/drum_map_input.h"

// Whether the text is shaped like an INI file: its first line that is
// neither empty nor a comment is a ".Section" line or a "[list]" line, and
// some line is "key=value". Such a file is read as instrument definitions,
// and refused with a reason when it is some other INI file.
bool LooksLikeInstrumentDefinitions(std::string_view text, std::int32_t octaveOfNote60);

// The note-name list that ReadOptions::list names, else the one the first
// drum instrument uses (following BasedOn=), else the first list of ".Note
// Names". Refused with a reason that names the line, or the lists the file
// holds when --list names none of them.
bool ReadInstrumentDefinitions(std::string_view text, const ReadOptions& options, DrumMapInput& map,
                               std::string& reason);
