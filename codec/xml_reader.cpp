#include "codec/xml_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "codec/lines.h"
#include "codec/utf8_conversion.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The bytes that may begin a name (1) or go on with it (2).
struct NameBytes {
  constexpr NameBytes() : kind{} {
    for (int u = 0; u < 256; ++u) {
      const bool start =
          (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u == ':' || u >= 0x80;
      const bool inside = start || (u >= '0' && u <= '9') || u == '-' || u == '.';
      kind[u] = start ? 3 : inside ? 2 : 0;
    }
  }
  unsigned char kind[256];
};
constexpr NameBytes kNameBytes;

bool IsNameStart(char c) { return (kNameBytes.kind[static_cast<unsigned char>(c)] & 1) != 0; }
bool IsNameChar(char c) { return kNameBytes.kind[static_cast<unsigned char>(c)] != 0; }

// Code points that XML 1.0 allows in a document.
bool IsXmlChar(std::uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// A table of the bytes that end a run.
struct Stops {
  explicit constexpr Stops(const char* stops) : stop{} {
    for (const char* c = stops; *c != '\0'; ++c) stop[static_cast<unsigned char>(*c)] = true;
  }
  bool stop[256];
};

constexpr Stops kDoubleQuoted("\"<&\t\n\r"), kSingleQuoted("'<&\t\n\r"), kText("<&\r");

// How many of `count` names may be compared with each other; more are
// sorted, so that a tag of any length is checked in n log n.
constexpr std::size_t kFewAttributes = 8;

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

int LineAt(std::string_view bytes, std::size_t offset) {
  return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + offset, '\n'));
}

}  // namespace

XmlReader::XmlReader(std::string_view bytes, XmlText text) : bytes_(bytes), kind_(text) {
  open_.reserve(kXmlMaxDepth);
  attributes_.reserve(8);
}

// Characters XML does not allow: NUL and the other control characters but
// TAB and line breaks, in UTF-8 also U+FFFE and U+FFFF; and text that is not
// UTF-8 where UTF-8 is wanted. Each is named with its line, the first in the
// document; a line that is not UTF-8 is named unless such a character comes
// before its end. Words of 8 bytes without a byte below 0x20 or above 0x7F
// are passed over whole.
bool XmlReader::CheckCharacters() {
  if (StartsWith(bytes_, "\xFF\xFE") || StartsWith(bytes_, "\xFE\xFF")) {
    reason_ = "the file is UTF-16 text, which is not read; save it as UTF-8";
    return false;
  }
  if (StartsWith(bytes_, "\xEF\xBB\xBF")) bytes_.remove_prefix(3);
  const bool utf8 = kind_ == XmlText::kUtf8;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes_.data());
  const std::size_t n = bytes_.size();
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull, kLow = ~kHigh;
  // Per byte of a word without high bits: 0x80 where it is `byte` (no
  // carry crosses a byte: each sum stays below 0x100).
  const auto equal = [](std::uint64_t word, unsigned char byte) {
    const std::uint64_t x = word ^ (kOnes * byte);
    return ~(((x & kLow) + kLow) | x) & kHigh;
  };
  std::size_t bad = std::string_view::npos;
  std::size_t invalid = std::string_view::npos;  // where the text stops being UTF-8
  bool high = false;
  for (std::size_t i = 0; i < n && bad == std::string_view::npos;) {
#if defined(__SSE2__)
    if (i + 16 <= n) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      if (_mm_movemask_epi8(v) == 0) {  // no byte above 0x7F: the signed compare holds
        const __m128i control = _mm_cmplt_epi8(v, _mm_set1_epi8(0x20));
        const __m128i allowed = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
            _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
        if (_mm_movemask_epi8(_mm_andnot_si128(allowed, control)) == 0) {
          i += 16;
          continue;
        }
      }
    }
#endif
    if (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, p + i, 8);
      if ((word & kHigh) == 0) {
        const std::uint64_t control = ~((word + kOnes * 0x60) | word) & kHigh;  // bytes below 0x20
        if ((control & ~(equal(word, '\t') | equal(word, '\n') | equal(word, '\r'))) == 0) {
          i += 8;
          continue;
        }
      }
    }
    for (const std::size_t end = std::min(n, i + 8); i < end;) {
      const unsigned char c = p[i];
      if (c >= 0x80) {
        high = true;
        if (c == 0xEF && utf8 && i + 2 < n && p[i + 1] == 0xBF && (p[i + 2] == 0xBE || p[i + 2] == 0xBF)) {
          bad = i;
          break;
        }
        if (invalid == std::string_view::npos) {
          // A whole character is passed over: its other bytes are neither
          // control characters nor the start of U+FFFE.
          const std::size_t length = Utf8CharacterLength(bytes_, i);
          if (length != 0) {
            i += length;
            continue;
          }
          invalid = i;
        }
      } else if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
        bad = i;
        break;
      }
      ++i;
    }
  }
  // A line break is never inside a character, so the line that holds the
  // first byte that is not UTF-8 is the first line that is not.
  const bool valid = invalid == std::string_view::npos;
  if (utf8 && !valid) {
    const std::size_t lineEnd = std::min(bytes_.find('\n', invalid), n);
    if (bad == std::string_view::npos || bad >= lineEnd) {
      reason_ = "XML line " + std::to_string(LineAt(bytes_, invalid)) + ": not valid UTF-8";
      return false;
    }
  }
  if (bad != std::string_view::npos) {
    const std::string line = "XML line " + std::to_string(LineAt(bytes_, bad));
    reason_ = p[bad] == 0     ? line + ": a NUL byte (is it a text file?)"
              : p[bad] < 0x20 ? line + ": a control character, which XML does not allow"
                              : line + ": U+FFFE or U+FFFF, which XML does not allow";
    return false;
  }
  // An 8-bit document is read as the bytes it holds; its character
  // references then name bytes of its code page too. One that is UTF-8 (it
  // holds UTF-8 characters, or says its names are wide) keeps them UTF-8.
  const bool utf8Text = utf8 || (high ? valid : bytes_.find("wide=\"true\"") != std::string_view::npos);
  referencesAs1252_ = !utf8Text;
  return true;
}

bool XmlReader::Fail(const std::string& reason) {
  reason_ = "XML line " + std::to_string(lineAt_) + ": " + reason;
  return false;
}

XmlReader::Event XmlReader::Error() {
  state_ = State::kFailed;
  return kError;
}

void XmlReader::Advance(std::size_t n) {
  const std::size_t end = pos_ + std::min(n, bytes_.size() - pos_);
  lineAt_ += static_cast<int>(std::count(bytes_.begin() + pos_, bytes_.begin() + end, '\n'));
  pos_ = end;
}

void XmlReader::SkipSpace() {
  for (; pos_ < bytes_.size() && IsSpace(bytes_[pos_]); ++pos_) lineAt_ += bytes_[pos_] == '\n' ? 1 : 0;
}

// Moves past `end`; false when the text ends first.
bool XmlReader::SkipPast(std::string_view end) {
  const std::size_t found = bytes_.find(end, pos_);
  if (found == std::string_view::npos) return false;
  Advance(found - pos_ + end.size());
  return true;
}

bool XmlReader::Comment() {
  Advance(4);
  if (!SkipPast("-->")) return Fail("a comment is not closed (the file is cut short?)");
  return true;
}

bool XmlReader::ProcessingInstruction() {
  Advance(2);
  if (!SkipPast("?>")) return Fail("a processing instruction is not closed (the file is cut short?)");
  return true;
}

// <!DOCTYPE name PUBLIC "..." "...">: skipped, never loaded. Declarations
// inside brackets could define entities, so a file with them is refused.
bool XmlReader::Doctype() {
  Advance(9);
  char quote = '\0';
  while (!AtEnd()) {
    const char c = Peek();
    if (quote != '\0') {
      if (c == quote) quote = '\0';
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '[') {
      return Fail("the DOCTYPE holds declarations, which are not read");
    } else if (c == '>') {
      Advance();
      return true;
    }
    Advance();
  }
  return Fail("the DOCTYPE is not closed (the file is cut short?)");
}

bool XmlReader::Misc(bool doctypeAllowed) {
  for (;;) {
    SkipSpace();
    if (LooksAt("<!--")) {
      if (!Comment()) return false;
    } else if (LooksAt("<?")) {
      if (!ProcessingInstruction()) return false;
    } else if (LooksAt("<!DOCTYPE")) {
      if (!doctypeAllowed) return Fail("a second DOCTYPE, or one after the root element");
      doctypeAllowed = false;
      if (!Doctype()) return false;
    } else {
      return true;
    }
  }
}

bool XmlReader::Name(std::string_view& name) {
  if (AtEnd() || !IsNameStart(Peek())) return Fail("a name was expected");
  const std::size_t start = pos_;
  const char* const end = bytes_.data() + bytes_.size();
  const char* c = bytes_.data() + pos_ + 1;
  while (c < end && IsNameChar(*c)) ++c;  // a name holds no line break
  pos_ = static_cast<std::size_t>(c - bytes_.data());
  name = bytes_.substr(start, pos_ - start);
  return true;
}

// After '&': a predefined entity or a character reference.
bool XmlReader::Reference(std::string& out) {
  Advance();
  const std::size_t end = bytes_.find(';', pos_);
  if (end == std::string_view::npos || end - pos_ > 10) return Fail("an '&' that starts no reference");
  const std::string_view ref = bytes_.substr(pos_, end - pos_);
  // A name holds no blank, line break or markup: "& x;" is no reference.
  for (const char c : ref)
    if (static_cast<unsigned char>(c) <= ' ' || c == '<' || c == '&' || c == 0x7F)
      return Fail("an '&' that starts no reference");
  static const struct {
    const char* name;
    char c;
  } kPredefined[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
  for (const auto& entity : kPredefined) {
    if (ref == entity.name) {
      out += entity.c;
      Advance(ref.size() + 1);
      return true;
    }
  }
  if (ref.size() < 2 || ref[0] != '#') return Fail("the entity '&" + std::string(ref) + ";' is not read");
  const bool hex = ref[1] == 'x';
  const std::string_view digits = ref.substr(hex ? 2 : 1);
  if (digits.empty()) return Fail("an empty character reference");
  std::uint32_t code = 0;
  for (const char d : digits) {
    int value;
    if (d >= '0' && d <= '9') {
      value = d - '0';
    } else if (hex && d >= 'a' && d <= 'f') {
      value = d - 'a' + 10;
    } else if (hex && d >= 'A' && d <= 'F') {
      value = d - 'A' + 10;
    } else {
      return Fail("a character reference with a bad digit");
    }
    code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(value);
    if (code > 0x10FFFF) return Fail("a character reference out of range");
  }
  if (!IsXmlChar(code)) return Fail("a character reference to a character XML does not allow");
  if (referencesAs1252_) {
    // An 8-bit document's references are characters of its code page.
    char byte;
    if (!Windows1252Byte(code, byte))
      return Fail("the character reference &" + std::string(ref) +
                  "; names a character that the 8-bit file's code page (Windows-1252) does not hold");
    out += byte;
  } else {
    AppendUtf8(out, code);
  }
  Advance(ref.size() + 1);
  return true;
}

// The value stays a view of the input while it is one run of it; a
// reference or a TAB or line break (read as a space) moves it to scratch_.
bool XmlReader::AttributeValue(Attr& attribute) {
  const char quote = Peek();
  if (quote != '"' && quote != '\'') return Fail("an attribute value without quotes");
  Advance();
  const Stops& stops = quote == '"' ? kDoubleQuoted : kSingleQuoted;
  const std::size_t viewStart = pos_;
  std::size_t viewEnd = pos_;
  attribute.scratch = std::string_view::npos;
  const auto toScratch = [&] {
    if (attribute.scratch != std::string_view::npos) return;
    attribute.scratch = scratch_.size();
    scratch_.append(bytes_.substr(viewStart, viewEnd - viewStart));
  };
  for (;;) {
    if (AtEnd()) return Fail("an attribute value is not closed (the file is cut short?)");
    const char c = bytes_[pos_];
    if (c == quote) {
      ++pos_;
      if (attribute.scratch == std::string_view::npos)
        attribute.value = bytes_.substr(viewStart, viewEnd - viewStart);
      else  // its view is made once the tag is read and scratch_ no longer moves
        attribute.length = scratch_.size() - attribute.scratch;
      return true;
    }
    if (c == '<') return Fail("a '<' inside an attribute value");
    if (c == '&') {
      toScratch();
      if (!Reference(scratch_)) return false;
      continue;
    }
    if (c == '\t' || c == '\n' || c == '\r') {
      // Line breaks and TABs in a value read as spaces.
      if (c == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n') Advance();
      toScratch();
      scratch_ += ' ';
      Advance();
      continue;
    }
    std::size_t end = pos_;
    while (end < bytes_.size() && !stops.stop[static_cast<unsigned char>(bytes_[end])]) ++end;
    if (attribute.scratch == std::string_view::npos)
      viewEnd = end;
    else
      scratch_.append(bytes_.substr(pos_, end - pos_));
    pos_ = end;  // no line break in the run
  }
}

const std::string_view* XmlReader::Attribute(std::string_view name) const {
  for (const Attr& attribute : attributes_)
    if (attribute.name == name) return &attribute.value;
  return nullptr;
}

bool XmlReader::NoAttributeTwice() {
  if (attributes_.size() <= kFewAttributes) return true;
  sortedNames_.clear();
  for (const Attr& attribute : attributes_) sortedNames_.push_back(attribute.name);
  std::sort(sortedNames_.begin(), sortedNames_.end());
  const auto twice = std::adjacent_find(sortedNames_.begin(), sortedNames_.end());
  if (twice == sortedNames_.end()) return true;
  return Fail("the attribute '" + std::string(*twice) + "' appears twice");
}

// After '<': the name and attributes, up to '>' or "/>".
bool XmlReader::StartTag(bool& empty) {
  if (!Name(name_)) return false;
  for (;;) {
    const bool spaced = !AtEnd() && IsSpace(Peek());
    SkipSpace();
    if (AtEnd()) return Fail("a start tag is not closed (the file is cut short?)");
    const char c = bytes_[pos_];
    if (c == '/' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '>') {
      pos_ += 2;
      empty = true;
      break;
    }
    if (c == '>') {
      ++pos_;
      empty = false;
      break;
    }
    if (!spaced) return Fail("attributes must be separated by blanks");
    // Read in place: a copy of the entry costs more than reading it.
    Attr& attribute = attributes_.emplace_back();
    if (!Name(attribute.name)) return false;
    SkipSpace();
    if (Peek() != '=') return Fail("an attribute without '='");
    ++pos_;
    SkipSpace();
    if (!AttributeValue(attribute)) return false;
    const std::size_t before = attributes_.size() - 1;
    if (before < kFewAttributes)
      for (std::size_t i = 0; i < before; ++i)
        if (attributes_[i].name == attribute.name)
          return Fail("the attribute '" + std::string(attribute.name) + "' appears twice");
  }
  if (!NoAttributeTwice()) return false;
  for (Attr& attribute : attributes_)
    if (attribute.scratch != std::string_view::npos)
      attribute.value = std::string_view(scratch_.data() + attribute.scratch, attribute.length);
  return true;
}

XmlReader::Event XmlReader::StartElement() {
  const int depth = static_cast<int>(open_.size()) + 1;
  if (depth > kXmlMaxDepth) {
    Fail("elements nested deeper than " + std::to_string(kXmlMaxDepth));
    return Error();
  }
  if (++elements_ > kXmlMaxElements) {
    Fail("more than " + std::to_string(kXmlMaxElements) + " elements");
    return Error();
  }
  line_ = lineAt_;
  tagStart_ = pos_;
  ++pos_;  // '<'
  bool empty = false;
  if (!StartTag(empty)) return Error();
  depth_ = depth;
  // The parent's text so far was layout; the element's own begins.
  text_ = std::string_view();
  textBuffered_ = false;
  hasChildren_ = false;
  if (empty) {
    state_ = State::kEmptyEnd;
  } else {
    open_.push_back({name_, line_});
    state_ = State::kContent;
  }
  return kStart;
}

void XmlReader::AppendText(std::string_view piece) {
  if (textBuffered_) {
    textBuffer_.append(piece);
    text_ = textBuffer_;
  } else if (text_.empty()) {
    text_ = piece;
  } else if (text_.data() + text_.size() == piece.data()) {
    text_ = std::string_view(text_.data(), text_.size() + piece.size());
  } else {
    TextBuffer().append(piece);
    text_ = textBuffer_;
  }
}

std::string& XmlReader::TextBuffer() {
  if (!textBuffered_) {
    textBuffered_ = true;
    if (text_.empty())
      textBuffer_.clear();
    else
      textBuffer_.assign(text_);
  }
  return textBuffer_;
}

XmlReader::Event XmlReader::Content() {
  for (;;) {
    if (AtEnd()) {
      Fail("the element '" + std::string(open_.back().name) + "' is not closed (the file is cut short?)");
      return Error();
    }
    const char c = bytes_[pos_];
    if (c == '&') {
      if (!Reference(TextBuffer())) return Error();
      text_ = textBuffer_;
    } else if (c == '\r') {
      // CR LF reads as its LF, a view of the input; a CR alone as an LF.
      if (pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n') {
        AppendText(bytes_.substr(pos_ + 1, 1));
        pos_ += 2;
        ++lineAt_;
        continue;
      }
      TextBuffer() += '\n';
      text_ = textBuffer_;
      ++pos_;
    } else if (c != '<') {
      // The text between child elements is layout: only an element
      // without children keeps its text.
      std::size_t end = pos_;
      int lines = 0;
      for (; end < bytes_.size(); ++end) {
        const char d = bytes_[end];
        if (d == '\n')
          ++lines;
        else if (kText.stop[static_cast<unsigned char>(d)])
          break;
      }
      if (!hasChildren_) AppendText(bytes_.substr(pos_, end - pos_));
      lineAt_ += lines;
      pos_ = end;
    } else if (pos_ + 1 < bytes_.size() && IsNameStart(bytes_[pos_ + 1])) {
      return StartElement();
    } else if (pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '/') {
      pos_ += 2;
      const std::size_t start = pos_;
      while (!AtEnd() && IsNameChar(Peek())) ++pos_;  // a name holds no line break
      const std::string_view name = bytes_.substr(start, pos_ - start);
      const Open& element = open_.back();
      if (name.empty()) {
        Fail("a name was expected");
        return Error();
      }
      if (name != element.name) {
        Fail("'</" + std::string(name) + ">' closes '<" + std::string(element.name) + ">'");
        return Error();
      }
      SkipSpace();
      if (Peek() != '>') {
        Fail("an end tag is not closed");
        return Error();
      }
      ++pos_;
      name_ = element.name;
      line_ = element.line;
      depth_ = static_cast<int>(open_.size());
      open_.pop_back();
      state_ = open_.empty() ? (again_ ? State::kDone : State::kAfterRoot) : State::kContent;
      return kEnd;
    } else if (LooksAt("<!--")) {
      if (!Comment()) return Error();
    } else if (LooksAt("<![CDATA[")) {
      Advance(9);
      const std::size_t end = bytes_.find("]]>", pos_);
      if (end == std::string_view::npos) {
        Fail("a CDATA section is not closed");
        return Error();
      }
      AppendText(bytes_.substr(pos_, end - pos_));
      Advance(end - pos_ + 3);
    } else if (LooksAt("<?")) {
      if (!ProcessingInstruction()) return Error();
    } else if (LooksAt("<!")) {
      Fail("a declaration inside an element");
      return Error();
    } else {
      Fail("a name was expected");
      return Error();
    }
  }
}

XmlReader::Event XmlReader::Next() {
  attributes_.clear();
  scratch_.clear();
  if (lastEvent_ == kEnd) {
    // Back in the parent, after a child: its text begins anew.
    text_ = std::string_view();
    textBuffered_ = false;
    hasChildren_ = true;
  }
  return lastEvent_ = NextEvent();
}

XmlReader::Event XmlReader::NextEvent() {
  switch (state_) {
    case State::kBegin:
      if (!CheckCharacters()) return Error();
      if (!Misc(true)) return Error();
      if (AtEnd()) {
        Fail("no element (an empty file?)");
        return Error();
      }
      if (Peek() != '<') {
        Fail("text before the first element");
        return Error();
      }
      return StartElement();
    case State::kAgain:
      return StartElement();
    case State::kEmptyEnd:
      text_ = std::string_view();
      state_ = open_.empty() ? (again_ ? State::kDone : State::kAfterRoot) : State::kContent;
      return kEnd;
    case State::kContent:
      return Content();
    case State::kAfterRoot:
      if (!Misc(false)) return Error();
      if (!AtEnd()) {
        Fail("more after the root element");
        return Error();
      }
      state_ = State::kDone;
      return kDone;
    case State::kDone:
    case State::kFailed:
      break;
  }
  return kDone;
}

bool XmlReader::Finish(std::string& reason) {
  for (;;) {
    if (state_ == State::kFailed) {
      reason = reason_;
      return false;
    }
    if (Next() == kDone) return true;
  }
}

void XmlReader::ReadAgain(Mark mark) {
  pos_ = mark.offset;
  lineAt_ = mark.line;
  open_.clear();
  elements_ = 0;
  again_ = true;
  lastEvent_ = kDone;
  state_ = State::kAgain;
}

bool ParseBoundedInt(std::string_view text, int low, int high, int& value) {
  text = TrimBlanks(text);
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty() || text.size() > 9) return false;
  long long number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  if (negative) number = -number;
  if (number < low || number > high) return false;
  value = static_cast<int>(number);
  return true;
}

bool RefuseAfterReading(XmlReader& xml, std::string refusal, std::string& reason) {
  if (xml.Finish(reason)) reason = std::move(refusal);
  return false;
}

std::string WrongRootReason(std::string_view root, std::string_view name) {
  return "the root element is <" + std::string(root) + ">, not <" + std::string(name) + ">";
}

bool NoteNumberAttribute(const XmlReader& element, std::string_view attribute, const char* what, int& note,
                         std::string& reason) {
  const std::string_view* number = element.Attribute(attribute);
  if (number != nullptr && ParseNoteNumber(TrimBlanks(*number), note)) return true;
  reason = "XML line " + std::to_string(element.Line()) + ": " + what + " whose " + std::string(attribute) +
           " is not a note number 0-127";
  return false;
}
