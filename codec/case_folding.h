// Unicode's simple case folding: the one character that a letter of any
// case stands for when case does not count (A and a fold to a, Ａ and ａ to
// ａ, Ꭰ and ꭰ to Ꭰ, ẞ and ß to ß). The table is generated from Unicode's
// data by scripts/case-folding-table.py.
#pragma once

#include <cstdint>

// The simple case folding of code point `c`; `c` itself when it has none.
std::uint32_t SimpleCaseFold(std::uint32_t c);
