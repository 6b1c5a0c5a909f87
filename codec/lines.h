// Helpers shared by the readers of the line-based inputs (kits, REAPER note
// names, tables, instrument definitions, SFZ) and by the detection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// How long the line end at `at` is: 2 for CR LF, 1 for LF or a CR that no
// LF follows, 0 for any other byte (and past the end). Every reader ends
// its lines so, also where the ends are mixed in one file: a lone CR in a
// file of LF lines ends a line too, so that no two names glue together.
std::size_t LineEndLength(std::string_view text, std::size_t at);

// Whether a line ends with the byte at `at`: an LF, or a CR that no LF
// follows. Counting these counts lines whatever their ends.
bool EndsLine(std::string_view text, std::size_t at);

// The number of the line that holds the byte at `at`, 1 for the first.
int LineNumberAt(std::string_view text, std::size_t at);

// The lines of a text, one after the other without copying: a UTF-8
// byte-order mark skipped, each line without its end (LineEndLength), the
// last line also without an end; a text that ends in a line end has no
// empty line after it.
//   for (const std::string_view line : InputLines(text)) ...
class InputLines {
 public:
  explicit InputLines(std::string_view text);

  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string_view*;
    using reference = const std::string_view&;

    Iterator() = default;
    Iterator(std::string_view text, std::size_t at);
    const std::string_view& operator*() const { return line_; }
    Iterator& operator++();
    bool operator==(const Iterator& other) const { return at_ == other.at_; }
    bool operator!=(const Iterator& other) const { return at_ != other.at_; }

   private:
    void Find();
    std::string_view text_;
    std::size_t at_ = std::string_view::npos;  // where the line begins; npos at the end
    std::size_t next_ = 0;                     // where the next one begins
    std::string_view line_;
  };

  Iterator begin() const { return Iterator(text_, 0); }
  Iterator end() const { return Iterator(); }

 private:
  std::string_view text_;
};

// `text` without blanks (spaces, TABs) at either end.
std::string_view TrimBlanks(std::string_view text);

bool IsBlank(char c);

// "a", "a and b", "a, b and c".
std::string JoinedWithAnd(const std::vector<const char*>& words);

// Names for a message, bounded however many there are: the first `shown`
// joined by ", ", each cut to `nameBytes` (before a UTF-8 character, with
// "..."), then "and 19990 more".
std::string JoinedNames(const std::vector<std::string>& names, std::size_t shown = 10,
                        std::size_t nameBytes = 60);

// A note number 0-127 written in decimal, nothing else. False for anything
// else, also for a number out of range.
bool ParseNoteNumber(std::string_view text, int& note);

// A note name such as C1, D#2, Eb-1 in the convention where note 60 is
// C<octaveOfNote60>; letters in either case. False for anything else and
// for notes outside 0-127.
bool ParseNoteName(std::string_view text, std::int32_t octaveOfNote60, int& note);
