#include "data_maps.h"

#include <gtest/gtest.h>

#include "codec/utf8_conversion.h"
#include "file_bytes.h"
#include "formats/conversion.h"

namespace test {

DrumMap ReadDataMap(const std::string& path, const std::string& list) {
  InputSettings settings;
  settings.read.list = list;
  ReadResult read;
  std::string reason;
  EXPECT_TRUE(ReadMapBytes(ReadBytes(SourcePath("tests/data/" + path)), settings, read, reason))
      << path << ": " << reason;
  return read.map;
}

DrumMap MapOfNames(const std::vector<std::pair<int, std::string>>& notes) {
  DrumMap map;
  map.namesToUtf8 = &Utf8AsIs;
  for (const auto& [note, name] : notes) map.notes[static_cast<std::size_t>(note)].name = name;
  return map;
}

}  // namespace test
