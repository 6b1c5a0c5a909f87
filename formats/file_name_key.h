// When two paths name one file: byte for byte on Linux; on Windows and
// macOS letters of either case (Unicode's simple case folding, every
// script), and a letter written whole or as a letter and its combining
// mark ("Café" both ways), name the same file. The web page names the
// files of its ZIP by the folded rule, wherever the ZIP is unpacked.
#pragma once

#include <string>
#include <string_view>

enum class FileNames {
  kExact,   // one file per spelling (Linux)
  kFolded,  // case and composition do not count (Windows, macOS)
};

// A key that is equal for two paths exactly when they name the same file
// under `names` (folders written the same way).
std::string FileNameKey(std::string_view path, FileNames names);
