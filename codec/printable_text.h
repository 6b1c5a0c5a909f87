// Text shown on a terminal: the bytes that a terminal takes for commands
// (moving the cursor, clearing the screen, changing colours) shown as \xNN.
#pragma once

#include <string>
#include <string_view>

// `text` with its control bytes shown as \xNN: the C0 controls, DEL, the C1
// controls in UTF-8 (C2 80 to C2 9F) and the bytes 80 to 9F that are no part
// of a UTF-8 character (a terminal reading 8-bit text takes them for C1
// controls). Other UTF-8 characters stay as they are; the other bytes that
// are no part of a UTF-8 character are kept, or with `escapeInvalid` shown
// as \xNN too, so that the result is UTF-8.
std::string EscapedControls(std::string_view text, bool escapeInvalid);
