#include "every_writer.h"

#include <utility>

#include "export/export_map.h"
#include "export/export_state.h"
#include "formats/format_table.h"

namespace test {

namespace {

// The wizard's write in the format of dialog row `index`.
template <std::int32_t index>
bool WriteRow() {
  exportState.formatIndex = index;
  return WriteDrumMap();
}

template <std::size_t... index>
std::vector<Writer> Writers(std::index_sequence<index...>) {
  return {{FindDrumMapFormat(static_cast<std::int32_t>(index))->commandLineName,
           &WriteRow<static_cast<std::int32_t>(index)>}...};
}

}  // namespace

void PrintTo(const Writer& writer, std::ostream* os) { *os << writer.name; }

std::vector<Writer> EveryWriter() { return Writers(std::make_index_sequence<kDialogFormatCount>()); }

std::string WriterName(const ::testing::TestParamInfo<Writer>& info) { return info.param.name; }

}  // namespace test
