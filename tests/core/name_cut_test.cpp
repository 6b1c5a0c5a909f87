// Names at each writer's limit: a name or a map's name one byte short of
// the limit, at it and one byte over, ending in a character of two, three
// and four bytes, written by drummap-export in every format. A cut ends at
// the last whole character: the UTF-8 formats stay valid UTF-8, the XML
// formats parse with libxml2, and reading the file back gives the name cut
// there.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <string>
#include <vector>

#include "cli/drummap_export.h"
#include "codec/utf8_conversion.h"
#include "file_bytes.h"
#include "formats/conversion.h"
#include "formats/format_table.h"
#include "model/drum_map.h"
#include "run_main.h"
#include "temp_dir.h"

namespace {

// Where a name of the case goes in, and the limit that cuts it there.
enum class Where {
  kKitName,    // a pad of a kit (note 24), cut at 254 bytes on reading
  kNoteName,   // a REAPER note line (note 36), cut at 254 bytes on reading
  kMapName,    // a REAPER title line, cut at 55 bytes on reading
  kFieldName,  // a pad of a kit written into the binary map's 11-byte field
};

struct Case {
  Where where;
  std::size_t limit;
};

const char* const kEndings[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9D\x84\x9E"};  // é € 𝄞

bool IsXml(DrumMapFormat format) {
  return format == DrumMapFormat::kXml || format == DrumMapFormat::kMidiNameDocument ||
         format == DrumMapFormat::kPitchList || format == DrumMapFormat::kMuseScoreDrumset;
}

// Whether the format's bytes are UTF-8 for a UTF-8 input: all but the binary
// map (bytes in fields) and Cakewalk's Windows-1252.
bool IsUtf8(DrumMapFormat format) {
  return format != DrumMapFormat::kBinary && format != DrumMapFormat::kInstrumentDefinitions;
}

bool ParsesWithLibxml2(const std::string& bytes) {
  xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "out.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  const bool parsed = doc != nullptr;
  xmlFreeDoc(doc);
  return parsed;
}

// `name` cut to `limit` bytes before a character, never inside one.
std::string WholeCharacters(const std::string& name, std::size_t limit) {
  if (name.size() <= limit) return name;
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.substr(0, end);
}

TEST(NameCut, EveryWriterAtItsLimit) {
  const Case cases[] = {
      {Where::kKitName, kNameMaxBytes},
      {Where::kNoteName, kNameMaxBytes},
      {Where::kMapName, kMapNameMaxBytes},
      {Where::kFieldName, 11},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    for (const char* ending : kEndings) {
      for (const std::size_t length : {c.limit - 1, c.limit, c.limit + 1}) {
        const std::string tail = ending;
        const std::string name = std::string(length - tail.size(), 'a') + tail;
        std::string input;
        if (c.where == Where::kKitName || c.where == Where::kFieldName)
          input = name + "\nSnare\n";
        else if (c.where == Where::kNoteName)
          input = "# Title\n36 " + name + "\n38 Snare\n";
        else
          input = "# " + name + "\n36 Kick\n";
        const std::string path = dir.File("in.txt");
        test::WriteBytes(path, input);
        for (const FormatRow* row : WrittenFormats()) {
          if (c.where == Where::kFieldName && row->format != DrumMapFormat::kBinary) continue;
          SCOPED_TRACE(std::string(row->commandLineName) + ", case " +
                       std::to_string(static_cast<int>(c.where)) + ", " + std::to_string(length) +
                       " bytes ending in " + std::to_string(tail.size()));
          const test::MainResult r =
              test::RunMain(RunDrumMapExport, "drummap-export",
                            {"--no-note-names", "--format", row->commandLineName, "-o", "-", path});
          ASSERT_EQ(r.status, 0) << r.err;
          if (IsUtf8(row->format)) EXPECT_TRUE(IsValidUtf8(r.out));
          if (IsXml(row->format)) EXPECT_TRUE(ParsesWithLibxml2(r.out));

          InputSettings settings;
          settings.format = row;
          ReadResult back;
          std::string reason;
          ASSERT_TRUE(ReadMapBytes(r.out, settings, back, reason)) << reason;
          // The binary map's field holds 11 bytes of any name.
          const bool field = row->format == DrumMapFormat::kBinary && c.where != Where::kMapName;
          std::string expected = WholeCharacters(name, field ? 11 : c.limit);
          // Cakewalk's code page has é and € but no 𝄞.
          if (row->format == DrumMapFormat::kInstrumentDefinitions && tail.size() == 4 &&
              expected.size() == name.size())
            expected = expected.substr(0, expected.size() - 4) + "?";
          if (c.where == Where::kMapName) {
            // The binary map, the drumset and the table hold no title.
            if (!row->holds.title) continue;
            EXPECT_EQ(back.map.nameToUtf8(back.map.name), expected);
          } else {
            const int note = c.where == Where::kNoteName ? 36 : 24;
            EXPECT_EQ(back.map.namesToUtf8(back.map.notes[note].name), expected);
          }
        }
      }
    }
  }
}

}  // namespace
