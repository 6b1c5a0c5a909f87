#include "files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// Closes a C file when it goes.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string SystemReason(int error, const char* otherwise) {
  return error != 0 ? std::strerror(error) : otherwise;
}

// Why a file of this mode is not read: only a regular file ends for sure (a
// named pipe may never be written, a device may never end). Empty for a
// regular file; a folder is left to the read, which gives the system's
// reason.
#ifndef _WIN32
std::string NotRegular(unsigned mode) {
  if (S_ISREG(mode) || S_ISDIR(mode)) return std::string();
#ifdef S_ISFIFO
  if (S_ISFIFO(mode)) return "not a regular file but a named pipe; give - to read standard input";
#endif
  if (S_ISCHR(mode)) return "not a regular file but a device";
  return "not a regular file";
}
#endif

}  // namespace

bool ReadOpenFile(std::FILE* in, std::size_t limit, std::string& bytes, std::string& reason, ReadEnd end) {
  char buffer[65536];
  while (bytes.size() <= limit) {
    errno = 0;
    const std::size_t got = std::fread(buffer, 1, std::min(sizeof buffer, limit + 1 - bytes.size()), in);
    if (got == 0) break;
    bytes.append(buffer, got);
    if (end != nullptr) {
      const std::size_t keep = end(bytes);
      if (keep != std::string_view::npos) {
        bytes.resize(std::min(keep, bytes.size()));
        return true;
      }
    }
  }
  if (std::ferror(in)) {
    reason = "cannot read the file: " + SystemReason(errno, "unknown error");
    return false;
  }
  if (bytes.size() > limit) {
    reason = "larger than " + std::to_string(limit / (1024 * 1024)) + " MiB, more than any drum map";
    return false;
  }
  return true;
}

bool ReadInputFile(const std::string& path, std::size_t limit, std::string& bytes, std::string& reason,
                   ReadEnd end) {
  bytes.clear();
  // C files keep errno: the message is the system's reason.
  errno = 0;
#ifdef _WIN32
  // The path is UTF-8: the wide call opens any file name.
  std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, path.data(),
                                                                 static_cast<int>(path.size()), nullptr, 0)),
                    L'\0');
  if (!wide.empty())
    MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), &wide[0],
                        static_cast<int>(wide.size()));
  const std::unique_ptr<std::FILE, FileCloser> in(_wfopen(wide.c_str(), L"rb"));
  if (!in) {
    reason = "cannot open the file: " + SystemReason(errno, "unknown error");
    return false;
  }
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(in.get())));
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    reason = "not a regular file (a pipe or a device)";
    return false;
  }
  return ReadOpenFile(in.get(), limit, bytes, reason, end);
#else
  // Opened without waiting: a named pipe that nobody writes would block the
  // open itself. Its kind is looked at on the open file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    reason = "cannot open the file: " + SystemReason(errno, "unknown error");
    return false;
  }
  struct stat status;
  if (::fstat(fd, &status) != 0 || !(reason = NotRegular(status.st_mode)).empty()) {
    if (reason.empty()) reason = "cannot read the file: " + SystemReason(errno, "unknown error");
    ::close(fd);
    return false;
  }
  // A regular file is read straight into the bytes, its size at once,
  // then on until the system says it ends (a file that grew is read on);
  // O_NONBLOCK does nothing to a regular file.
  const std::size_t size = std::min(static_cast<std::size_t>(status.st_size), limit) + 1;
  bytes.resize(size);
  std::size_t got = 0;
  char more[65536];
  bool first = true;
  for (;;) {
    char* into = first ? &bytes[0] : more;
    const std::size_t room = first ? size : std::min(sizeof more, limit + 1 - got);
    const ssize_t read = ::read(fd, into, room);
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) {
      reason = "cannot read the file: " + SystemReason(errno, "unknown error");
      ::close(fd);
      bytes.clear();
      return false;
    }
    if (first)
      bytes.resize(static_cast<std::size_t>(read));
    else
      bytes.append(more, static_cast<std::size_t>(read));
    first = false;
    got = bytes.size();
    if (read == 0 || got > limit) break;
    if (end != nullptr) {
      const std::size_t keep = end(bytes);
      if (keep != std::string_view::npos) {
        bytes.resize(std::min(keep, bytes.size()));
        ::close(fd);
        return true;
      }
    }
  }
  ::close(fd);
  if (bytes.size() > limit) {
    reason = "larger than " + std::to_string(limit / (1024 * 1024)) + " MiB, more than any drum map";
    return false;
  }
  return true;
#endif
}

bool ReadStandardInput(std::size_t limit, std::string& bytes, std::string& reason) {
  bytes.clear();
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  return ReadOpenFile(stdin, limit, bytes, reason, nullptr);
}
