// Case folding of UTF-8 text, for comparing names as case-blind programs
// do: Unicode's simple case folding of the scripts names are written in
// (Latin with its extensions, Greek, Cyrillic, Armenian, Georgian,
// Cherokee, Glagolitic, Coptic, the fullwidth letters, and a few more).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The folded form of code point `c` (a capital letter's small one, "ſ" and
// "ς" their usual forms, Cherokee's small letters its capitals); `c` itself
// where it has none.
std::uint32_t FoldedCodePoint(std::uint32_t c);

// `utf8` with each character folded. A byte that begins no character is
// kept as it is, so texts that are not UTF-8 only meet when equal.
std::string FoldedCase(std::string_view utf8);

// Whether `a` and `b` are the same text, case aside.
bool SameFoldedCase(std::string_view a, std::string_view b);
