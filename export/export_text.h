// How the export state's 8-bit text (pad names, the map name and the file
// path) becomes UTF-8 for the map the wizard writes: the run installs the
// system's ANSI code page around the dialog; without one, Windows-1252.
#pragma once

#include <string>
#include <string_view>

#include "codec/utf8_conversion.h"

// Installs conversions while the guard lives: `padNames` for the pad names,
// `userText` for the map name and the file path (null: the same as
// `padNames`). The ones before come back when the guard ends.
class ScopedUtf8Conversion {
 public:
  explicit ScopedUtf8Conversion(Utf8Conversion padNames, Utf8Conversion userText = nullptr);
  ~ScopedUtf8Conversion();
  ScopedUtf8Conversion(const ScopedUtf8Conversion&) = delete;
  ScopedUtf8Conversion& operator=(const ScopedUtf8Conversion&) = delete;

 private:
  Utf8Conversion previousPadNames_;
  Utf8Conversion previousUserText_;
};

// Whether the pad names are UTF-8 already (Utf8AsIs is installed for them):
// the drum maps, which take the bytes as they are, then keep characters whole.
bool ExportTextIsUtf8();

// A pad name in UTF-8, through the installed conversion (Windows-1252, the
// drum sampler's usual code page, while none is).
std::string ExportTextToUtf8(std::string_view text);

// The map name or the file path in UTF-8, through the conversion installed
// for them (Windows-1252 while none is).
std::string UserTextToUtf8(std::string_view text);
