// The file drummap-export (and the web page) names an output after its
// input or --name.
#pragma once

#include <string>

// A file name in the current folder made from the drum map's name, never a
// path: every byte that cannot stand in a file name on Windows or POSIX
// (/ \ : * ? " < > |, control bytes) becomes '_'; leading dots and a
// leading '-' become '_', so the file is never hidden nor taken for an
// option; a Windows device name (CON, NUL, COM1, ...)
// gets a '_' after it; an empty name, or one of blanks only, is "Untitled".
// The name is UTF-8 first (8-bit text read as Windows-1252, as titles are),
// and its C1 control characters are '_' too. `extension` is added after a
// dot.
std::string DefaultOutputFileName(const std::string& mapName, const char* extension);

struct FormatRow;
// The file name of `stem`'s map in `format`: the format's suffix where two
// formats share an extension (the binary map's " (5.x)"), then as above.
std::string OutputFileName(const std::string& stem, const FormatRow& format);
