// Reading a whole input file, bounded in size: every file drummap-export
// reads, and the stand-in host's kit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Where to stop reading early: given the bytes read so far, how many of them
// to keep and stop, or std::string_view::npos to read on.
using ReadEnd = std::size_t (*)(std::string_view bytesSoFar);

// Reads at most `limit` bytes of the file at `path`; a file with more is
// refused, as is one that cannot be opened or read, with the system's
// reason ("No such file or directory", "Is a directory", "Permission
// denied"). Stops reading one byte past the limit, so an endless input ends
// the read quickly, or where `end` says.
bool ReadInputFile(const std::string& path, std::size_t limit, std::string& bytes, std::string& reason,
                   ReadEnd end = nullptr);
