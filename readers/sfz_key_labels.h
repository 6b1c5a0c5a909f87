// Reads the key labels of an SFZ file: label_keyN=Name opcodes (N a MIDI
// key 0-127), which sfizz and other SFZ players show as key names in hosts.
// They count under a <control> header and before the first header (a
// fragment that a kit #includes into its <control>); under any other header
// they are skipped with a warning. The file is scanned as SFZ players scan
// it: // and /* */ comments, headers and several opcodes on one line, a
// value running to the end of the line, a comment, a header '<' or the next
// " opcode=", blanks around it trimmed. #define $NAME value is substituted
// after it (the shortest defined name that the text after '$' begins with,
// as players do; an undefined $NAME stays as it is); #include is not
// followed (a warning). Other opcodes (label_ccN, sw_label, key=) name no
// key. The map's name is the text of a // comment on the first line that is
// not empty, unless it has no letter or digit or is only a web address.
// Names keep the file's bytes; the conversion decides UTF-8 or
// Windows-1252. LF, CR LF or CR line ends; a UTF-8 byte-order mark is
// skipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/drum_map_input.h"

// Whether the bytes are SFZ, from the first thing after blank lines,
// comments and #define/#include lines: an SFZ header (<control> <global>
// <master> <group> <region> <curve> <effect> <midi> <sample>) or an
// opcode=value whose opcode is a lowercase SFZ name ($NAME parts allowed);
// or a file of #define/#include lines only. Specific enough to be asked
// before XML and the other text formats: a '#' line that is no #define or
// #include directive (REAPER's "# title"), '[' or ';' (INI files), a word
// without '=' (kit text, tables) and any other '<' (XML) are no SFZ.
bool LooksLikeSfz(std::string_view bytes, std::int32_t octaveOfNote60);

// Refuses, with a reason naming the line: a NUL byte, a /* comment that is
// not closed, a header '<' without '>' on its line, and #define
// substitutions that make one opcode longer than 64 KB or the whole file's
// longer than 16 MB.
bool ReadSfzKeyLabels(std::string_view bytes, const ReadOptions& options, DrumMapInput& map,
                      std::string& reason);
