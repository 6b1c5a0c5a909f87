// Case folding of UTF-8 text, for comparing names as case-blind programs
// do: Unicode's simple case folding (codec/case_folding.h) of each
// character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// `utf8` with each character folded. A byte that begins no character is
// kept as it is, so texts that are not UTF-8 only meet when equal.
std::string FoldedCase(std::string_view utf8);

// Whether `a` and `b` are the same text, case aside.
bool SameFoldedCase(std::string_view a, std::string_view b);
