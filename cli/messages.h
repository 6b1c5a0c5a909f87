// What drummap-export prints: failures and warnings on standard error, one
// line each, and text on standard output that is checked for arriving.
#pragma once

#include <ostream>
#include <string>

// `text` with its control bytes shown as \xNN (EscapedControls,
// codec/printable_text.h), so that a path cannot move the cursor or change
// colours in the terminal that shows it. The bytes that are no part of a
// UTF-8 character and no C1 control are kept in a path printed on standard
// output (a script opens the file by it), and escaped in messages, so that
// standard error is always UTF-8.
enum class Bytes { kKept, kEscaped };
std::string Printable(const std::string& text, Bytes invalid = Bytes::kKept);

// "drummap-export: PATH: REASON" on `err`, printable; returns 1.
int Failure(std::ostream& err, const std::string& path, const std::string& reason);
// "drummap-export: warning: PATH: WARNING" on `err`, printable.
void Warning(std::ostream& err, const std::string& path, const std::string& warning);

// Puts `text` on standard output: 0 when all of it got there, else 1 with
// the reason on standard error (a full disk, a closed pipe or descriptor).
int PutOnStandardOutput(std::ostream& out, std::ostream& err, const std::string& text);
