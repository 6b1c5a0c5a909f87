// Kit text: one pad name a line, line k naming pad k, as raw 8-bit bytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "codec/utf8_conversion.h"
#include "model/drum_map.h"
#include "model/drum_map_input.h"

// The largest kit file read. 96 names of 254 bytes with their line breaks
// take 24 KiB; longer names are allowed and cut when copied, so the limit
// leaves room for forty times that.
constexpr std::size_t kKitFileMaxBytes = 1024 * 1024;

// Where reading a kit file may stop: one byte past the limit, or the first
// byte after the 96th line that is not blank (lines ended as ParseKitText
// ends them). Called with the bytes read so
// far; gives how many of them to keep, or npos to read on.
std::size_t KitTextEnd(std::string_view text);

// Parses kit text already in memory into 96 names:
// - more than kKitFileMaxBytes bytes is refused;
// - a UTF-8 byte-order mark is skipped; a UTF-16 one (FF FE or FE FF) or a
//   UTF-32 one (FF FE 00 00 or 00 00 FE FF), also after a UTF-8 one, is
//   refused with a hint on how to save the file;
// - lines end in LF, CR LF or a CR alone, mixed as they come (old Mac
//   files, and a lone CR among LF lines, end lines too; codec/lines.h);
// - an empty line is an empty pad, missing lines at the end are empty pads,
//   blank lines (spaces, tabs) after the 96th are ignored and any other text
//   there is refused;
// - a NUL byte in a line is refused, naming the line (1 for the first).
// Names are returned whole; the caller cuts them to 254 bytes.
bool ParseKitText(std::string_view text, std::vector<std::string>& names, std::string& reason);

// Whether the bytes read as a kit (ParseKitText takes them): the hint "give
// --from kit" helps only then.
bool ReadsAsKit(std::string_view bytes);

// How the kit's names become UTF-8 for the note-name formats: a kit whose
// text is valid UTF-8 is taken as it is, any other kit as Windows-1252, the
// drum sampler's usual code page. The map name goes the same way.
Utf8Conversion KitTextConversion(const std::vector<std::string>& names);

// A kit as a drum map: pad k on note k + 24, names as they are, no map name.
bool ReadKitText(std::string_view bytes, const ReadOptions& options, DrumMap& map,
                 std::vector<std::string>& warnings, std::string& reason);
