// The binary drum map's blocks, as its writer and its reader both see them:
// a block header is a tag, an entry count (2 bytes) and an entry length (4
// bytes), both big-endian, written as the format's constants.
#pragma once

#include <cstddef>

constexpr std::size_t kBinaryBlockHeaderSize = 10;
constexpr std::size_t kBinaryRecordSize = 24;
constexpr std::size_t kBinaryNameOffset = 12;

constexpr char kBinaryNotesHeader[kBinaryBlockHeaderSize] = {'D',        '1', '0', '3', 0,
                                                             char(0x80), 0,   0,   0,   0x18};
constexpr char kBinaryOrderHeader[kBinaryBlockHeaderSize] = {'D', '2', '0', '0', 0, 1, 0, 0, 0, char(0x80)};
constexpr char kBinaryEndHeader[kBinaryBlockHeaderSize] = {'S', '0', '0', '0', 0, 0, 0, 0, 0, 0};
