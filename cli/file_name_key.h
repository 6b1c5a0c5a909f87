// File names compared as the system this program runs on compares them
// (formats/file_name_key.h), and on Windows as its own upper case has it.
#pragma once

#include <string>
#include <string_view>

#include "formats/file_name_key.h"

// How the system this program runs on compares file names.
FileNames TargetFileNames();

// FileNameKey(path, names); on Windows a folded key is taken after the
// system's own upper case (LCMapStringEx, as the file system compares
// names), so that two names the system takes for one file always meet.
std::string SystemFileNameKey(std::string_view path, FileNames names);
