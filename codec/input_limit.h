// The largest input read, whatever it is: a drum map of any format or a MIDI
// part. A MIDI name document with many models is the largest kind of map; a
// drum map takes 60 KB, a drum part of several minutes a few hundred.
#pragma once

#include <cstddef>

constexpr std::size_t kInputFileMaxBytes = 8 * 1024 * 1024;
