// Names as one line of text, the way the readers keep them and the writers
// write them, and a file's name without folder and extension.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A name as the readers keep it: control characters (TAB, line breaks)
// become spaces, blanks at both ends go, and in UTF-8 U+FFFE and U+FFFF
// become U+FFFD, as the XML formats write them.
std::string OneLineName(const std::string& name);

// At most `limit` bytes of `text`; UTF-8 text is cut before a character,
// not inside one.
std::string CutText(const std::string& text, std::size_t limit);

// A name as the note-name formats write it, from UTF-8: leading and
// trailing blanks (space, TAB) removed, since REAPER drops them when it
// reads a line; the C1 control characters U+0080-U+009F (where
// Windows-1252's undefined bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D end up) as
// U+FFFD, which every reader shows alike.
std::string NoteNameText(std::string_view utf8);

// Appends `text` so that it stays on its line: TAB, CR, LF and the other
// control characters below 0x20 become spaces.
void AppendOnOneLine(std::string& out, std::string_view text);

// The file's name without folder and extension. Both separators count: the
// wizard's paths use '\', drummap-export's may use '/'.
std::string_view FileStem(std::string_view path);
