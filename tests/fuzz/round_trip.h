// What the readers' fuzz targets check of a map read from hostile input:
// its names and map name as the readers keep them, and a trip through a
// written format: written, read back and written again, the names, settings,
// colours and order the format holds come back, what it cannot hold is
// dropped or replaced as its writer says, and said in a loss line. A
// violated property aborts, so libFuzzer keeps the input as a crash.
#pragma once

#include <string>

#include "formats/conversion.h"

[[noreturn]] void Fail(const char* what, const std::string& detail = std::string());

// A refusal: a reason on one line.
void CheckRefusal(const std::string& reason);

// The names read: at most 254 bytes and, from any input but a kit, one line
// without blanks at the ends; the map name at most 55 bytes.
void CheckRead(const ReadResult& read);

// Writes the map read (a kit's when `kit`: its names are not checked) in
// `format`, reads it back, writes and reads it again.
void CheckTrip(const DrumMap& read, bool kit, const FormatRow& format);
