#include "formats/format_rows.h"

namespace {

// The wizard's view of the table: the same rows, without readers.
constexpr std::array<FormatRow, kFormatCount> kWritingRows = FormatRows<false>();

}  // namespace

std::vector<const FormatRow*> DialogFormats() {
  std::vector<const FormatRow*> rows;
  for (const FormatRow& row : kWritingRows)
    if (row.listText != nullptr) rows.push_back(&row);
  return rows;
}

const FormatRow* FindDrumMapFormat(std::int32_t formatIndex) {
  std::int32_t index = 0;
  for (const FormatRow& row : kWritingRows)
    if (row.listText != nullptr && index++ == formatIndex) return &row;
  return nullptr;
}

std::int32_t FormatIndexFromStoredMode(std::uint32_t mode) {
  // The settings store the list index; a value that names no format is XML.
  if (mode < static_cast<std::uint32_t>(kDialogFormatCount)) return static_cast<std::int32_t>(mode);
  return static_cast<std::int32_t>(DrumMapFormat::kXml);
}
