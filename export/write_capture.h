// Writing the wizard's map to memory instead of a file, for tests that look
// at the bytes WriteDrumMap forms.
#pragma once

#include <string>

// While the guard lives, WriteDrumMap puts what it forms in `bytes` instead
// of a file: no file is looked at or made.
class ScopedWriteCapture {
 public:
  explicit ScopedWriteCapture(std::string& bytes);
  ~ScopedWriteCapture();
  ScopedWriteCapture(const ScopedWriteCapture&) = delete;
  ScopedWriteCapture& operator=(const ScopedWriteCapture&) = delete;

 private:
  std::string* previous_;
};

// Whether a ScopedWriteCapture is in force: what is written then goes to no
// file.
bool WritesAreCaptured();

// Where the ScopedWriteCapture in force collects the bytes, or null.
std::string* WriteCaptureBytes();
