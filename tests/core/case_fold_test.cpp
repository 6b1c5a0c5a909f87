// Case folding of UTF-8 text (codec/case_fold.h), as names are compared
// case aside: letters of each script meet their other case, other
// characters and bytes that are no UTF-8 stay apart.
#include "codec/case_fold.h"
#include "codec/case_folding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(CaseFold, LettersMeetTheirOtherCase) {
  const struct {
    const char* script;
    const char* a;
    const char* b;
  } same[] = {
      {"ASCII", "Rock Kit", "ROCK kit"},
      {"Latin-1", "Caf\xC3\xA9 \xC3\x86", "CAF\xC3\x89 \xC3\xA6"},
      {"micro sign and mu", "\xC2\xB5", "\xCE\x9C"},
      {"Latin Extended-A", "\xC5\x81\xC3\xB3\x64\xC5\xBA \xC5\xB8", "\xC5\x82\xC3\x93\x44\xC5\xB9 \xC3\xBF"},
      {"long s", "\xC5\xBF", "S"},
      {"Latin Extended-B", "\xC7\x84 \xC6\x8F \xC8\xA0", "\xC7\x86 \xC9\x99 \xC6\x9E"},
      {"Latin Extended Additional", "\xE1\xBA\xA0 \xE1\xBA\x9E", "\xE1\xBA\xA1 \xC3\x9F"},
      {"Greek", "\xCE\x86\xCE\xA3\xCE\xA9", "\xCE\xAC\xCF\x82\xCF\x89"},
      {"Cyrillic", "\xD0\x81\xD0\xAF \xD2\x90", "\xD1\x91\xD1\x8F \xD2\x91"},
      {"Armenian", "\xD4\xB1\xD5\x96", "\xD5\xA1\xD6\x86"},
      {"Georgian", "\xE1\x82\xA0 \xE1\xB2\x90", "\xE2\xB4\x80 \xE1\x83\x90"},
      {"Cherokee", "\xE1\x8E\xA0", "\xEA\xAD\xB0"},
      {"fullwidth", "\xEF\xBC\xA1\xEF\xBC\xBA", "\xEF\xBD\x81\xEF\xBD\x9A"},
      {"Kelvin and Angstrom signs", "\xE2\x84\xAA\xE2\x84\xAB", "k\xC3\xA5"},
      {"Deseret", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},
  };
  for (const auto& c : same) {
    SCOPED_TRACE(c.script);
    EXPECT_TRUE(SameFoldedCase(c.a, c.b));
  }
  const struct {
    const char* what;
    const char* a;
    const char* b;
  } apart[] = {
      {"other letters", "Kick", "Kicks"},
      {"a letter and its accented one", "Cafe", "Caf\xC3\xA9"},
      {"dotted capital I has no simple folding", "\xC4\xB0", "i"},
      {"8-bit bytes only meet when equal", "Caf\xC9", "Caf\xE9"},
  };
  for (const auto& c : apart) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(SameFoldedCase(c.a, c.b));
  }
}

// Folding twice is folding once: every folded form is a form no rule
// changes, so two names that meet always fold to the same text.
TEST(CaseFold, FoldingIsStable) {
  for (std::uint32_t c = 0; c < 0x20000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::uint32_t once = SimpleCaseFold(c);
    EXPECT_EQ(SimpleCaseFold(once), once) << std::hex << c;
  }
}

}  // namespace
