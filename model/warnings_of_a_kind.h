// Warnings of one kind for one input: the first ones in full, then one line
// with how many more, so that memory and standard error stay bounded
// whatever a file holds (a million skipped lines give eleven lines).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

constexpr std::size_t kWarningsOfAKind = 10;

class WarningsOfAKind {
 public:
  // `more` names the kind in the closing line: "... and 7 more <more>".
  explicit WarningsOfAKind(const char* more) : more_(more) {}

  // Counts a warning of the kind; true while it is among the first
  // kWarningsOfAKind, which are given in full (make its text only then).
  bool Count() { return ++count_ <= kWarningsOfAKind; }

  // The closing line, when more were counted than given in full.
  void Close(std::vector<std::string>& warnings) const;

 private:
  const char* more_;
  std::size_t count_ = 0;
};
