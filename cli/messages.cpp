#include "cli/messages.h"

#include <cerrno>
#include <cstring>

#include "codec/printable_text.h"

std::string Printable(const std::string& text, Bytes invalid) {
  return EscapedControls(text, invalid == Bytes::kEscaped);
}

int Failure(std::ostream& err, const std::string& path, const std::string& reason) {
  err << "drummap-export: " << Printable(path + ": " + reason, Bytes::kEscaped) << "\n";
  return 1;
}

void Warning(std::ostream& err, const std::string& path, const std::string& warning) {
  err << "drummap-export: warning: " << Printable(path + ": " + warning, Bytes::kEscaped) << "\n";
}

int PutOnStandardOutput(std::ostream& out, std::ostream& err, const std::string& text) {
  errno = 0;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  if (out) return 0;
  return Failure(err, "standard output", errno != 0 ? std::strerror(errno) : "write error");
}
