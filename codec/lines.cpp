#include "codec/lines.h"

std::size_t LineEndLength(std::string_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  if (text[at] == '\n') return 1;
  if (text[at] != '\r') return 0;
  return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

bool EndsLine(std::string_view text, std::size_t at) {
  return at < text.size() &&
         (text[at] == '\n' || (text[at] == '\r' && (at + 1 >= text.size() || text[at + 1] != '\n')));
}

int LineNumberAt(std::string_view text, std::size_t at) {
  int line = 1;
  for (std::size_t i = 0; i < at && i < text.size(); ++i) line += EndsLine(text, i) ? 1 : 0;
  return line;
}

InputLines::InputLines(std::string_view text) : text_(text) {
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
}

InputLines::Iterator::Iterator(std::string_view text, std::size_t at) : text_(text), at_(at) {
  if (at_ >= text_.size()) at_ = std::string_view::npos;
  Find();
}

void InputLines::Iterator::Find() {
  if (at_ == std::string_view::npos) return;
  // A plain loop: find_first_of would search its set of two for each byte.
  std::size_t end = at_;
  while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r') ++end;
  line_ = text_.substr(at_, end - at_);
  next_ = end + LineEndLength(text_, end);
}

InputLines::Iterator& InputLines::Iterator::operator++() {
  at_ = next_ >= text_.size() ? std::string_view::npos : next_;
  Find();
  return *this;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool ParseNoteNumber(std::string_view text, int& note) {
  if (text.empty() || text.size() > 3) return false;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value > 127) return false;
  note = value;
  return true;
}

bool ParseNoteName(std::string_view text, std::int32_t octaveOfNote60, int& note) {
  static const int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (text.size() < 2 || text.size() > 4) return false;
  char letter = text[0];
  if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'G') return false;
  int pitch = kSteps[letter - 'A'];
  std::size_t i = 1;
  if (text[i] == '#') {
    ++pitch;
    ++i;
  } else if (text[i] == 'b') {
    --pitch;
    ++i;
  }
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  if (i + 1 != text.size() || text[i] < '0' || text[i] > '9') return false;
  int octave = text[i] - '0';
  if (negative) octave = -octave;
  if (octaveOfNote60 < 3 || octaveOfNote60 > 5) octaveOfNote60 = 3;
  // Note 60 is C<octaveOfNote60>.
  const int value = 60 + (octave - octaveOfNote60) * 12 + pitch;
  if (value < 0 || value > 127) return false;
  note = value;
  return true;
}

std::string JoinedWithAnd(const std::vector<const char*>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? " and " : ", ";
    text += words[i];
  }
  return text;
}

std::string JoinedNames(const std::vector<std::string>& names, std::size_t shown, std::size_t nameBytes) {
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < shown; ++i) {
    const std::string& name = names[i];
    std::size_t end = name.size();
    if (end > nameBytes) {
      end = nameBytes;
      while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    }
    text += (i > 0 ? ", " : "") + name.substr(0, end) + (end < name.size() ? "..." : "");
  }
  if (names.size() > shown) text += " and " + std::to_string(names.size() - shown) + " more";
  return text;
}
