#include "files/input_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Closes a C file when it goes.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string SystemReason(int error, const char* otherwise) {
  return error != 0 ? std::strerror(error) : otherwise;
}

}  // namespace

bool ReadInputFile(const std::string& path, std::size_t limit, std::string& bytes, std::string& reason,
                   ReadEnd end) {
  bytes.clear();
  // C files keep errno: the message is the system's reason.
  errno = 0;
  const std::unique_ptr<std::FILE, FileCloser> in(std::fopen(path.c_str(), "rb"));
  if (!in) {
    reason = "cannot open the file: " + SystemReason(errno, "unknown error");
    return false;
  }
  char buffer[65536];
  while (bytes.size() <= limit) {
    errno = 0;
    const std::size_t got =
        std::fread(buffer, 1, std::min(sizeof buffer, limit + 1 - bytes.size()), in.get());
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
  if (std::ferror(in.get())) {
    reason = "cannot read the file: " + SystemReason(errno, "unknown error");
    return false;
  }
  if (bytes.size() > limit) {
    reason = "larger than " + std::to_string(limit / (1024 * 1024)) + " MiB, more than any drum map";
    return false;
  }
  return true;
}
