#include "readers/sfz_key_labels.h"

#include <array>
#include <functional>
#include <map>
#include <vector>

#include "codec/lines.h"
#include "model/name_text.h"
#include "model/warnings_of_a_kind.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLabelKey = "label_key";
// What #define substitution may cost: the text made for one opcode (its
// name or value), and for the whole file. Each byte made and each byte of a
// $NAME looked up counts, so that neither a define that doubles on each
// level nor a million empty defines costs more.
constexpr std::size_t kExpandedMaxBytes = 64 * 1024;
constexpr std::size_t kExpandedTotalMaxBytes = 16 * 1024 * 1024;
// A define whose value names defines is substituted again, this deep; a
// define naming itself stops there.
constexpr int kDefineDepth = 16;
constexpr std::size_t kDefineNameMaxBytes = 64;

bool IsIdentifierChar(char c) {
  return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

bool IsCommentStart(std::string_view text, std::size_t at) {
  return at + 1 < text.size() && text[at] == '/' && (text[at + 1] == '/' || text[at + 1] == '*');
}

// The word of identifier characters at `at`.
std::string_view WordAt(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && IsIdentifierChar(text[end])) ++end;
  return text.substr(at, end - at);
}

// Whether the text that an opcode's value or a directive may take ends at
// `at`: at the end of the line or a comment.
bool EndsValue(std::string_view text, std::size_t at) {
  return at >= text.size() || IsLineEnd(text[at]) || IsCommentStart(text, at);
}

// The length of an opcode's value at `start`, as SFZ players end it: at the
// end of the line or a comment, at a header's '<', or at blanks followed by
// such an end, a '<', #define or #include, or another opcode (a word, '$'
// allowed after its first character, then '='). Looks no further ahead than
// the next word, so that many opcodes on a line cost no more than the line.
std::size_t ValueLength(std::string_view text, std::size_t start) {
  std::size_t end = start;
  while (!EndsValue(text, end)) {
    if (text[end] == '<') break;
    std::size_t next = end + 1;
    if (IsBlank(text[end])) {
      while (!EndsValue(text, next) && IsBlank(text[next])) ++next;
      if (EndsValue(text, next) || text[next] == '<') break;
      if (text[next] == '#') {
        const std::string_view directive = WordAt(text, next + 1);
        if (directive == "define" || directive == "include") break;
      } else if (IsIdentifierChar(text[next])) {
        ++next;
        while (next < text.size() && (IsIdentifierChar(text[next]) || text[next] == '$')) ++next;
        if (next < text.size() && text[next] == '=') break;
      }
    }
    end = next;
  }
  return end - start;
}

// The defines so far. A name is at most kDefineNameMaxBytes long, so that
// finding the shortest defined name at a '$' tries few lengths.
class Defines {
 public:
  void Define(std::string_view name, std::string_view value) {
    values_[std::string(name)] = std::string(value);
    lengths_[name.size()] = true;
  }

  // The value of the shortest defined name that `text` begins with, its
  // length in `length`; null when none. Adds the bytes compared to `steps`.
  const std::string* Find(std::string_view text, std::size_t& length, std::size_t& steps) const {
    const std::size_t word = WordAt(text, 0).size();
    for (length = 1; length <= word && length <= kDefineNameMaxBytes; ++length) {
      if (!lengths_[length]) continue;
      steps += length;
      const auto found = values_.find(text.substr(0, length));
      if (found != values_.end()) return &found->second;
    }
    return nullptr;
  }

 private:
  std::map<std::string, std::string, std::less<>> values_;
  std::array<bool, kDefineNameMaxBytes + 1> lengths_ = {};  // whether a name is this long
};

// What substitution may still make: for the opcode at hand and in all.
struct Budget {
  std::size_t opcode = kExpandedMaxBytes;
  std::size_t total = kExpandedTotalMaxBytes;
  bool totalSpent = false;
  bool Spend(std::size_t units) {
    totalSpent = units > total;
    if (units > opcode || totalSpent) return false;
    opcode -= units;
    total -= units;
    return true;
  }
};

// `text` with each $NAME replaced by its define's value, substituted in
// turn; appends to `out`. False when the budget runs out.
bool Expand(std::string_view text, const Defines& defines, int depth, Budget& budget, std::string& out) {
  std::size_t start = 0;  // of the text not yet copied
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '$') continue;
    std::size_t length, steps = 0;
    const std::string* value = defines.Find(text.substr(at + 1), length, steps);
    if (!budget.Spend(steps)) return false;
    if (value == nullptr) continue;  // left as it is
    if (!budget.Spend(at - start)) return false;
    out.append(text, start, at - start);
    if (depth < kDefineDepth) {
      if (!Expand(*value, defines, depth + 1, budget, out)) return false;
    } else {
      if (!budget.Spend(value->size())) return false;
      out += *value;
    }
    at += length;
    start = at + 1;
  }
  if (!budget.Spend(text.size() - start)) return false;
  out.append(text, start, std::string_view::npos);
  return true;
}

// The reader's warnings, each kind capped (model/warnings_of_a_kind.h), the
// closing lines last.
class Warnings {
 public:
  enum Kind { kInclude, kOutsideControl, kKey, kNotRead, kKinds };

  void Add(Kind kind, std::string line) {
    if (kinds_[kind].Count()) lines_.push_back(std::move(line));
  }

  std::vector<std::string> Lines() && {
    for (const WarningsOfAKind& kind : kinds_) kind.Close(lines_);
    return std::move(lines_);
  }

 private:
  std::array<WarningsOfAKind, kKinds> kinds_ = {
      WarningsOfAKind("#include lines not followed"),
      WarningsOfAKind("label_key opcodes outside <control> skipped"),
      WarningsOfAKind("label_key opcodes with a key that is not 0-127 skipped"),
      WarningsOfAKind("lines not read")};
  std::vector<std::string> lines_;
};

// At most 40 bytes of `text` for a message.
std::string Shown(std::string_view text) {
  return text.size() > 40 ? std::string(text.substr(0, 40)) + "..." : std::string(text);
}

std::string LinePrefix(int line) { return "line " + std::to_string(line) + ": "; }

// The map's name: the text of a // comment on the first line that is not
// empty; none when it has no letter or digit, or is a web address only
// (where a file says where it comes from).
std::string Title(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size() && (IsBlank(bytes[at]) || IsLineEnd(bytes[at]))) ++at;
  if (bytes.compare(at, 2, "//") != 0) return {};
  std::size_t end = at;
  while (end < bytes.size() && !IsLineEnd(bytes[end])) ++end;
  const std::string_view title = TrimBlanks(bytes.substr(at + 2, end - at - 2));
  if (IsGenericTitle(title) || IsWebAddress(title)) return {};
  return std::string(title);
}

// Scans the text as an SFZ player does, keeping the key labels.
class Scanner {
 public:
  Scanner(std::string_view text, DrumMapInput& map) : text_(text), map_(map) {}

  // Whether a header, #define or #include was met.
  bool HeldSfz() const { return headers_ > 0 || defineLines_ > 0 || includes_ > 0; }

  bool Scan(std::string& reason) {
    while (true) {
      while (pos_ < text_.size() && (IsBlank(text_[pos_]) || IsLineEnd(text_[pos_]))) Advance(1);
      if (pos_ >= text_.size()) return true;
      bool ok = true;
      if (text_.compare(pos_, 2, "//") == 0)
        SkipLine();
      else if (text_.compare(pos_, 2, "/*") == 0)
        ok = BlockComment(reason);
      else if (text_[pos_] == '#')
        Directive();
      else if (text_[pos_] == '<')
        ok = Header(reason);
      else
        ok = Opcode(reason);
      if (!ok) return false;
    }
  }

  // What the file holds besides names, for the message about a file that
  // names no key.
  std::string Found() const {
    std::vector<std::string> parts;
    auto count = [](int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
    if (labelKeys_ == 0)
      parts.push_back("no label_key opcode");
    else
      parts.push_back(count(labelKeys_ - labels_, "label_key opcode") + " naming no key");
    if (includes_ > 0) parts.push_back(count(includes_, "#include line") + ", not followed");
    if (defineLines_ > 0) parts.push_back(count(defineLines_, "#define line"));
    if (labelCcs_ > 0) parts.push_back(count(labelCcs_, "label_cc opcode"));
    if (headers_ > 0) parts.push_back(count(headers_, "header"));
    std::string found;
    for (const std::string& part : parts) found += (found.empty() ? "" : "; ") + part;
    return found;
  }

  Warnings warnings;

 private:
  // Moves on `count` bytes, counting the lines passed.
  void Advance(std::size_t count) {
    const std::size_t end = std::min(text_.size(), pos_ + count);
    for (; pos_ < end; ++pos_) line_ += EndsLine(text_, pos_) ? 1 : 0;
  }

  void SkipLine() {
    std::size_t end = pos_;
    while (end < text_.size() && !IsLineEnd(text_[end])) ++end;
    Advance(end - pos_);
  }

  bool BlockComment(std::string& reason) {
    const std::size_t end = text_.find("*/", pos_ + 2);
    if (end == std::string_view::npos) {
      reason = LinePrefix(line_) + "a /* comment is not closed";
      return false;
    }
    Advance(end + 2 - pos_);
    return true;
  }

  void NotRead(const char* what) {
    warnings.Add(Warnings::kNotRead, LinePrefix(line_) + what + "; the rest of the line is not read");
    SkipLine();
  }

  // #define $NAME value (the value one word, as players take it; the rest of
  // the line is read on) or #include "file".
  void Directive() {
    const std::string_view directive = WordAt(text_, pos_ + 1);
    std::size_t at = pos_ + 1 + directive.size();
    while (at < text_.size() && IsBlank(text_[at])) ++at;
    if (directive == "define") {
      const std::string_view name = at < text_.size() && text_[at] == '$' ? WordAt(text_, at + 1) : "";
      if (name.empty()) return NotRead("a #define without a $NAME");
      if (name.size() > kDefineNameMaxBytes) return NotRead("a #define $NAME longer than 64 characters");
      at += 1 + name.size();
      while (at < text_.size() && IsBlank(text_[at])) ++at;
      std::size_t end = at;
      while (!EndsValue(text_, end) && !IsBlank(text_[end])) ++end;
      const std::string_view value = text_.substr(at, end - at);
      defines_.Define(name, value);
      ++defineLines_;
      Advance(at + value.size() - pos_);
      return;
    }
    if (directive == "include") {
      std::size_t close = std::string_view::npos;
      if (at < text_.size() && text_[at] == '"')
        for (std::size_t c = at + 1; c < text_.size() && !IsLineEnd(text_[c]); ++c)
          if (text_[c] == '"') {
            close = c;
            break;
          }
      if (close == std::string_view::npos) return NotRead("an #include without a \"file\"");
      ++includes_;
      warnings.Add(Warnings::kInclude, LinePrefix(line_) + "#include " +
                                           Shown(text_.substr(at, close + 1 - at)) +
                                           " is not followed; convert that file on its own");
      Advance(close + 1 - pos_);
      return;
    }
    NotRead("a # line that is neither #define nor #include");
  }

  // <name>, on one line.
  bool Header(std::string& reason) {
    std::size_t end = pos_ + 1;
    while (end < text_.size() && !IsLineEnd(text_[end]) && text_[end] != '>') ++end;
    if (end >= text_.size() || text_[end] != '>') {
      reason = LinePrefix(line_) + "a header '<' is not closed by '>' on its line";
      return false;
    }
    const std::string_view name = text_.substr(pos_ + 1, end - pos_ - 1);
    if (name.empty() || WordAt(name, 0).size() != name.size()) {
      NotRead("a header whose name is no word");
      return true;
    }
    header_ = std::string(name);
    ++headers_;
    Advance(end + 1 - pos_);
    return true;
  }

  bool Opcode(std::string& reason) {
    std::size_t equals = pos_;
    while (equals < text_.size() && (IsIdentifierChar(text_[equals]) || text_[equals] == '$')) ++equals;
    if (equals == pos_ || equals >= text_.size() || text_[equals] != '=') {
      NotRead("text that is no header, opcode or comment");
      return true;
    }
    const int line = line_;
    const std::string_view rawName = text_.substr(pos_, equals - pos_);
    const std::string_view rawValue = text_.substr(equals + 1, ValueLength(text_, equals + 1));
    Advance(equals + 1 + rawValue.size() - pos_);

    std::string name;
    if (!Substitute(rawName, line, name, reason)) return false;
    if (name.compare(0, 8, "label_cc") == 0) ++labelCcs_;
    if (name.compare(0, kLabelKey.size(), kLabelKey) != 0) return true;
    ++labelKeys_;
    if (!header_.empty() && header_ != "control") {
      warnings.Add(Warnings::kOutsideControl, LinePrefix(line) + Shown(name) + " under <" + Shown(header_) +
                                                  "> is no key label (only under <control>); skipped");
      return true;
    }
    int key;
    if (!ParseNoteNumber(std::string_view(name).substr(kLabelKey.size()), key)) {
      warnings.Add(Warnings::kKey, LinePrefix(line) + Shown(name) + ": the key is not 0-127; skipped");
      return true;
    }
    std::string value;
    if (!Substitute(rawValue, line, value, reason)) return false;
    const std::string_view label = TrimBlanks(value);
    if (label.empty()) return true;
    map_.AddBuilt({key, {}, {}, std::nullopt}, label);
    ++labels_;
    return true;
  }

  bool Substitute(std::string_view text, int line, std::string& out, std::string& reason) {
    if (text.find('$') == std::string_view::npos) {
      out.assign(text);
      return true;
    }
    budget_.opcode = kExpandedMaxBytes;
    if (Expand(text, defines_, 0, budget_, out)) return true;
    reason = LinePrefix(line) + (budget_.totalSpent
                                     ? "the #define substitutions of the file make more than 16 MB"
                                     : "the #define substitutions make an opcode longer than 64 KB");
    return false;
  }

  std::string_view text_;
  DrumMapInput& map_;
  std::size_t pos_ = 0;
  int line_ = 1;
  std::string header_;  // empty before the first header
  Defines defines_;
  Budget budget_;
  int labelKeys_ = 0, labels_ = 0, includes_ = 0, defineLines_ = 0, labelCcs_ = 0, headers_ = 0;
};

}  // namespace

bool LooksLikeSfz(std::string_view bytes, std::int32_t) {
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
  bool directives = false;
  std::size_t at = 0;
  while (true) {
    while (at < bytes.size() && (IsBlank(bytes[at]) || IsLineEnd(bytes[at]))) ++at;
    if (at >= bytes.size()) return directives;
    if (bytes.compare(at, 2, "//") == 0) {
      while (at < bytes.size() && !IsLineEnd(bytes[at])) ++at;
      continue;
    }
    if (bytes.compare(at, 2, "/*") == 0) {
      const std::size_t end = bytes.find("*/", at + 2);
      if (end == std::string_view::npos) return false;
      at = end + 2;
      continue;
    }
    if (bytes[at] == '#') {
      // Exactly #define $NAME or #include "file"; REAPER's "# title" and
      // "#title" comments are none.
      const std::string_view directive = WordAt(bytes, at + 1);
      std::size_t next = at + 1 + directive.size();
      const std::size_t blanks = next;
      while (next < bytes.size() && IsBlank(bytes[next])) ++next;
      bool ok = false;
      if (directive == "define")
        ok = next > blanks && next < bytes.size() && bytes[next] == '$' && !WordAt(bytes, next + 1).empty();
      else if (directive == "include") {
        if (next < bytes.size() && bytes[next] == '"') {
          std::size_t close = next + 1;
          while (close < bytes.size() && !IsLineEnd(bytes[close]) && bytes[close] != '"') ++close;
          ok = close < bytes.size() && bytes[close] == '"';
        }
      }
      if (!ok) return false;
      directives = true;
      while (at < bytes.size() && !IsLineEnd(bytes[at])) ++at;
      continue;
    }
    if (bytes[at] == '<') {
      static const char* const kHeaders[] = {"control", "global", "master", "group", "region",
                                             "curve",   "effect", "midi",   "sample"};
      const std::string_view name = WordAt(bytes, at + 1);
      if (at + 1 + name.size() >= bytes.size() || bytes[at + 1 + name.size()] != '>') return false;
      for (const char* header : kHeaders)
        if (name == header) return true;
      return false;
    }
    // An opcode: a lowercase name, $NAME parts in any case, then '='.
    if (bytes[at] < 'a' || bytes[at] > 'z') return false;
    bool inDefine = false;
    for (; at < bytes.size(); ++at) {
      const char c = bytes[at];
      if (c == '$')
        inDefine = true;
      else if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                 (inDefine && c >= 'A' && c <= 'Z')))
        break;
    }
    return at < bytes.size() && bytes[at] == '=';
  }
}

bool ReadSfzKeyLabels(std::string_view bytes, const ReadOptions&, DrumMapInput& map, std::string& reason) {
  map = DrumMapInput();
  map.prefix = NotePrefix::kBracketed;
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
  const std::size_t nul = bytes.find('\0');
  if (nul != std::string_view::npos) {
    reason = "line " + std::to_string(LineNumberAt(bytes, nul)) + " holds a NUL byte (is it a text file?)";
    return false;
  }
  Scanner scanner(bytes, map);
  const bool scanned = scanner.Scan(reason);
  // A header or a directive is SFZ beyond doubt; a kit may begin like an
  // opcode ("kick=big").
  map.source.wellFormed = scanner.HeldSfz();
  if (!scanned) return false;
  map.mapName = map.Keep(Title(bytes));
  map.warnings = std::move(scanner.warnings).Lines();
  map.source.found = scanner.Found();
  return true;
}
