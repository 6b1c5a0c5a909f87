#include "codec/case_fold.h"

#include "codec/case_folding.h"
#include "codec/utf8_conversion.h"

namespace {

// The code point of the character of `length` bytes at `text[i]`.
std::uint32_t CodePoint(std::string_view text, std::size_t i, std::size_t length) {
  std::uint32_t c = static_cast<unsigned char>(text[i]) & (length == 1 ? 0x7Fu : 0xFFu >> (length + 1));
  for (std::size_t k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
  return c;
}

}  // namespace

std::string FoldedCase(std::string_view utf8) {
  std::string folded;
  folded.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t length = Utf8CharacterLength(utf8, i);
    if (length == 0) {
      folded += utf8[i++];
      continue;
    }
    AppendUtf8(folded, SimpleCaseFold(CodePoint(utf8, i, length)));
    i += length;
  }
  return folded;
}

bool SameFoldedCase(std::string_view a, std::string_view b) { return FoldedCase(a) == FoldedCase(b); }
