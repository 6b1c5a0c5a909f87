// Which kind of file drummap-export is given, from its content alone (the
// name and extension do not count). In this order:
// UTF-32 and UTF-16 (also after a UTF-8 byte-order mark) are refused
// first; then the rows of the format table are asked by their kind of
// detection (formats/format_table.h):
// 1. a binary drum map: the file begins with the tag "D103";
// 2. XML: the first thing after a byte-order mark and blanks is '<'; the
//    root element decides: <DrumMap> the XML drum map, <MIDINameDocument> a
//    MIDI name document, <Music.PitchNameList> a pitch list, any other none
//    (with the XML parser's reason when the document is no good XML);
// 3. a file with NUL bytes is none;
// 4. REAPER note names: the first line that is not empty is a comment (# or
//    //), or every line that is not empty is a note number 0-127, blanks and
//    a name, a comment or a CC line; or most lines that are not empty are
//    note lines and no table or instrument definitions fit (the reader
//    warns of each odd line);
// 5. a CSV or TSV table: every line holds a TAB, semicolon or comma, and a
//    column holds notes (0-127 or names such as C1), or the rows are of one
//    width;
// 6. Cakewalk instrument definitions: INI-shaped text;
// 7. anything else is kit text.
// So a kit most of whose names begin with a number 0-127 and a blank reads
// as REAPER note names: --from kit reads it as a kit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/format_table.h"

// False when the file is none of them, with what it is in `reason` ("an XML
// file with the root element <html>", "binary data").
bool DetectInputFormat(std::string_view bytes, std::int32_t octaveOfNote60, const FormatRow*& format,
                       std::string& reason);

// The name of the first element, found without parsing the document; empty
// when there is none to be found.
std::string XmlRootName(std::string_view bytes);
