// 8-bit text and UTF-8: checking, converting from Windows-1252, and the
// conversions a drum map names for its text (model/drum_map.h). The wizard's
// names are in the system's ANSI code page, a kit is UTF-8 or Windows-1252;
// the MIDI name document, the REAPER note names and the pitch list hold UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The longest name a drum map holds, in bytes: a name cut there may end in
// part of a character.
constexpr std::size_t kLongestNameBytes = 254;

// A conversion from 8-bit text to UTF-8. It must always give valid UTF-8.
using Utf8Conversion = std::string (*)(std::string_view text);

// Whether `text` is well-formed UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// The length of the well-formed UTF-8 character at `text[i]` (1 for ASCII),
// 0 where none begins there.
std::size_t Utf8CharacterLength(std::string_view text, std::size_t i);

// Windows-1252: 0x80-0x9F through the code page's table, the five bytes it
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) as the control characters of
// the same number, as Windows converts them; every other byte as the Latin-1
// character of that number.
std::string Windows1252ToUtf8(std::string_view text);

// Text that is valid UTF-8 as it is. A pad name cut to its 254 bytes in the
// middle of a character loses that incomplete character; any other text that
// is not valid UTF-8 is read as Windows-1252 instead, so the result is always
// valid.
std::string Utf8AsIs(std::string_view text);

// The Windows-1252 byte of code point `c`, the inverse of Windows1252ToUtf8;
// false for a character the code page does not hold.
bool Windows1252Byte(std::uint32_t c, char& byte);

// Appends code point `c` (at most U+10FFFF) in UTF-8.
void AppendUtf8(std::string& out, std::uint32_t c);
