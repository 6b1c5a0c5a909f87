// Reading a whole input file, bounded in size: every file drummap-export
// reads, and the stand-in host's kit.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// Where to stop reading early: given the bytes read so far, how many of them
// to keep and stop, or std::string_view::npos to read on.
using ReadEnd = std::size_t (*)(std::string_view bytesSoFar);

// Reads at most `limit` bytes of the file at `path` (UTF-8 on Windows); a file with more is
// refused, as is one that cannot be opened or read, with the system's
// reason ("No such file or directory", "Is a directory", "Permission
// denied"), and one that is no regular file (a named pipe, a device), which
// might never end. Stops reading one byte past the limit, or where `end`
// says.
bool ReadInputFile(const std::string& path, std::size_t limit, std::string& bytes, std::string& reason,
                   ReadEnd end = nullptr);

// Reads a file already open to its end the same way: at most `limit` bytes
// (one more refuses it), or where `end` says.
bool ReadOpenFile(std::FILE* in, std::size_t limit, std::string& bytes, std::string& reason, ReadEnd end);

// Reads standard input the same way, to its end or one byte past `limit`;
// what the caller named "-".
bool ReadStandardInput(std::size_t limit, std::string& bytes, std::string& reason);
