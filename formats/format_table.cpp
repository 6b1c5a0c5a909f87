#include "formats/format_table.h"

#include "formats/format_rows.h"

constexpr std::array<FormatRow, kFormatCount> kFormats = FormatRows<true>();

// FormatOf finds a row by its enum value.
constexpr bool RowsFollowTheEnum() {
  for (std::size_t row = 0; row < kFormats.size(); ++row)
    if (static_cast<std::size_t>(kFormats[row].format) != row) return false;
  return true;
}
static_assert(RowsFollowTheEnum(), "kFormats must list the formats in the order of DrumMapFormat");

const FormatRow* FindDrumMapFormat(std::string_view commandLineName) {
  for (const FormatRow& row : kFormats)
    if (commandLineName == row.commandLineName) return &row;
  return nullptr;
}

const FormatRow& FormatOf(DrumMapFormat format) { return kFormats[static_cast<std::size_t>(format)]; }

std::vector<const FormatRow*> WrittenFormats() {
  std::vector<const FormatRow*> rows;
  for (const FormatRow& row : kFormats)
    if (row.write != nullptr) rows.push_back(&row);
  return rows;
}

std::vector<const FormatRow*> ReadFormats() {
  std::vector<const FormatRow*> rows;
  for (const FormatRow& row : kFormats)
    if (row.read != nullptr) rows.push_back(&row);
  return rows;
}
