// Cakewalk instrument definitions: real files and small ones for each rule
// of the reader (lists, BasedOn=, drum instruments, --list, refusals), the
// bytes the writer writes and what it replaces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_bytes.h"
#include "formats/conversion.h"
#include "formats/format_table.h"

namespace {

const FormatRow& Ins() { return FormatOf(DrumMapFormat::kInstrumentDefinitions); }

bool ReadText(const std::string& bytes, ReadResult& read, std::string& reason, const std::string& list = "") {
  InputSettings settings;
  settings.read.list = list;
  return ReadMapBytes(bytes, settings, read, reason);
}

std::string NameOf(const ReadResult& read, int note) {
  return read.map.namesToUtf8(read.map.notes[note].name);
}

int Named(const ReadResult& read) {
  int named = 0;
  for (const MapNote& note : read.map.notes) named += IsNamed(note) ? 1 : 0;
  return named;
}

// Real files, found by their content, with the list each gives.
TEST(InstrumentDefinitions, RealFiles) {
  const struct {
    const char* file;
    const char* list;  // --list, or empty
    const char* title;
    int named;
    std::vector<std::pair<int, const char*>> names;
  } cases[] = {
      // The first drum instrument's list: Key[*,*]=General MIDI Drums.
      {"tests/data/ins/gm-gs-xg-based-on-and-wildcards.ins",
       "",
       "General MIDI Drums",
       47,
       {{35, "Acoustic Bass Drum"}, {81, "Open Triangle"}}},
      // A list based on another, which comes later in the file; notes below 24.
      {"tests/data/ins/gm-gs-xg-based-on-and-wildcards.ins",
       "XG Brush Kit",
       "XG Brush Kit",
       72,
       {{13, "Surdo Mute"}, {84, "Bell Tree"}}},
      {"tests/data/ins/gm-gs-xg-based-on-and-wildcards.ins",
       "roland gs brush set",
       "Roland GS Brush Set",
       0,
       {{27, "High Q"}, {35, "Jazz BD 2"}}},
      // Twelve Key[1,n]= lines of one list, CR LF, names with blanks after them.
      {"tests/data/ins/kits-by-bank-and-patch.ins",
       "",
       "General MIDI Drums",
       47,
       {{35, "Acoustic Bass Drum"}, {36, "Bass Drum 1"}, {81, "Open Triangle"}}},
      // The first drum instrument has numbers only: the second one's list.
      {"tests/data/ins/gm1-gm2-sparse-based-on-numeric-drum-keys.ins",
       "",
       "General MIDI Level 2 STANDARD Set",
       61,
       {{27, "High Q"}, {87, "Open Surdo"}}},
      // A kit listing only what differs from the set it is based on.
      {"tests/data/ins/gm1-gm2-sparse-based-on-numeric-drum-keys.ins",
       "General MIDI Level 2 JAZZ Set",
       "General MIDI Level 2 JAZZ Set",
       61,
       {{35, "Jazz Kick 2"}, {36, "Jazz Kick 1"}, {38, "Acoustic Snare"}}},
      // Drum lists only, instruments naming lists the file lacks.
      {"tests/data/ins/gs-xg-drums-only-undefined-patch-list.ins",
       "",
       "General MIDI Drums",
       47,
       {{35, "Acoustic Bass Drum"}, {81, "Open Triangle"}}},
      // Windows-1252, a chain of two BasedOn=, Key[*,*]=0..127 first.
      {"tests/fixtures/ins-chained-based-on-windows-1252.ins",
       "",
       "Studio Kit",
       9,
       {{0, "Métronome grave"},
        {36, "Grosse caisse sèche"},
        {38, "Caisse claire étouffée"},
        {42, "Charleston fermé"},
        {120, "Sifflet à roulette"},
        {127, "Cloche aiguë"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.list);
    ReadResult read;
    std::string reason;
    ASSERT_TRUE(ReadText(test::ReadBytes(test::SourcePath(c.file)), read, reason, c.list)) << reason;
    EXPECT_EQ(read.format, &Ins());
    EXPECT_EQ(read.map.nameToUtf8(read.map.name), c.title);
    if (c.named > 0) EXPECT_EQ(Named(read), c.named);
    for (const auto& [note, name] : c.names) EXPECT_EQ(NameOf(read, note), name) << note;
    // Without --list, a file whose drum instruments use several lists says
    // which one it read; nothing else is warned about.
    EXPECT_LE(read.warnings.size(), *c.list == '\0' ? 1u : 0u);
    for (const std::string& warning : read.warnings)
      EXPECT_NE(warning.find(", is read (--show lists them, --list NAME reads another)"), std::string::npos)
          << warning;
  }
}

// What is refused, and why: the reason names the line where there is one.
TEST(InstrumentDefinitions, Refusals) {
  const struct {
    const char* what;
    std::string bytes;
    std::string list;
    std::string reason;
  } cases[] = {
      {"a real file without a drum kit",
       test::ReadBytes(test::SourcePath("tests/data/ins/empty-note-names-section.ins")), "",
       "no note-name list and no drum instrument: the file names no drum sound"},
      {"a real file whose drums are patches only",
       test::ReadBytes(test::SourcePath("tests/data/ins/soundfont-gs-annotations-no-drum-flag.ins")), "",
       "no note-name list and no drum instrument: the file names no drum sound"},
      {"an INI file of another kind", "[Settings]\nsize=3\n", "",
       "an INI file that is no instrument definition: it has no .Note Names and no .Instrument Definitions "
       "section"},
      {"a list that --list does not name", ".Note Names\n[Kit A]\n36=Kick\n[Kit B]\n38=Snare\n", "Kit C",
       "no note-name list 'Kit C' in the file (lists: Kit A, Kit B)"},
      {"a drum instrument whose list is missing",
       ".Instrument Definitions\n[Drums]\nKey[*,*]=Kit\nDrum[*,*]=1\n", "",
       "line 3: the drum instrument uses the note-name list 'Kit', which the file does not hold"},
      {"an unclosed list name", ".Note Names\n[Kit\n36=Kick\n", "",
       "line 2: the list's name has no closing ]"},
      {"a NUL byte", std::string(".Note Names\n[Kit]\n36=Ki\0ck\n", 25), "",
       "line 3 holds a NUL byte (is it a text file?)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    InputSettings settings;
    settings.format = &Ins();
    settings.read.list = c.list;
    ReadResult read;
    std::string reason;
    EXPECT_FALSE(ReadMapBytes(c.bytes, settings, read, reason));
    EXPECT_EQ(reason, c.reason);
  }
}

// The rules of the lists, one small file each: the names read and the
// warnings.
TEST(InstrumentDefinitions, ListsAndInstruments) {
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::pair<int, const char*>> names;
    std::vector<std::string> warnings;
  } cases[] = {
      {"comments anywhere, blanks around",
       "; a comment\n.Note Names ; section\n [Kit] \n 36 = Kick ; the big one\n38=Snare;\n",
       {{36, "Kick"}, {38, "Snare"}},
       {}},
      // Cakewalk reads the ANSI code page, also where the bytes would be UTF-8.
      {"Windows-1252 bytes that would be UTF-8",
       ".Note Names\n[K]\n36=Caf\xC3\xA9\n",
       {{36, "Caf\xC3\x83\xC2\xA9"}},
       {}},
      {"UTF-8 after a byte-order mark", "\xEF\xBB\xBF.Note Names\n[K]\n36=Caf\xC3\xA9\n", {{36, "Café"}}, {}},
      {"a list's own name wins over its base's",
       ".Note Names\n[Top]\nBasedOn=Base\n36=Own Kick\n[Base]\n36=Base Kick\n38=Base Snare\n",
       {{36, "Own Kick"}, {38, "Base Snare"}},
       {}},
      {"lists based on each other in a circle",
       ".Note Names\n[A]\nBasedOn=B\n36=Kick\n[B]\nBasedOn=A\n38=Snare\n",
       {{36, "Kick"}, {38, "Snare"}},
       {"line 2: the lists based on each other in a circle are read once"}},
      {"a base the file lacks",
       ".Note Names\n[A]\nBasedOn=Gone\n36=Kick\n",
       {{36, "Kick"}},
       {"line 3: BasedOn=Gone names no note-name list of the file"}},
      {"a key that is no note",
       ".Note Names\n[A]\n128=High\nx=Y\n36=Kick\n",
       {{36, "Kick"}},
       {"line 3: 128 is not a note number 0-127; the line is skipped",
        "line 4: x is not a note number 0-127; the line is skipped"}},
      {"the first drum instrument, not the first instrument",
       ".Note Names\n[Melody]\n60=C\n[Drums]\n36=Kick\n.Instrument Definitions\n[Synth]\nKey[*,*]=Melody\n"
       "[Kit]\nKey[*,*]=0..127\nKey[0,1]=Drums\nDrum[0,1]=1\n",
       {{36, "Kick"}},
       {}},
      // Lists are found by name as Cakewalk finds them: the name as written
      // first, else the first list of the name in other letter case.
      {"a key's list named as written, before one in other case",
       ".Note Names\n[kit]\n36=Lower\n[Kit]\n36=Exact\n.Instrument Definitions\n[D]\nDrum[*,*]=1\n"
       "Key[*,*]=Kit\n",
       {{36, "Exact"}},
       {}},
      {"a key's list in other case: the first in the file",
       ".Note Names\n[KIT]\n36=Upper\n[kit]\n36=Lower\n.Instrument Definitions\n[D]\nDrum[*,*]=1\n"
       "Key[*,*]=Kit\n",
       {{36, "Upper"}},
       {}},
      {"a base in other case: the first in the file",
       ".Note Names\n[Top]\nBasedOn=base\n36=Own\n[BASE]\n38=First\n[Base]\n38=Second\n",
       {{36, "Own"}, {38, "First"}},
       {"3 note-name lists; 'Top', the first, is read (--show lists them, --list NAME reads another)"}},
      // Sorted by their bytes, "KIT" comes before "kit"; the file's order
      // decides.
      {"a key's list in other case: the first in the file, not in sort order",
       ".Note Names\n[kit]\n36=Lower\n[KIT]\n36=Upper\n.Instrument Definitions\n[D]\nDrum[*,*]=1\n"
       "Key[*,*]=Kit\n",
       {{36, "Lower"}},
       {}},
      {"a list of the name as written after two in other case",
       ".Note Names\n[KIT]\n36=Upper\n[kit]\n36=Lower\n[Kit]\n36=Exact\n[Kit]\n36=Again\n.Instrument "
       "Definitions\n[D]\nDrum[*,*]=1\nKey[*,*]=Kit\n",
       {{36, "Exact"}},
       {}},
      // A list's lines are found again after its own, whatever ends them.
      {"a base's lines after lines ended by CR alone",
       ".Note Names\r[Top]\rBasedOn=Base\r36=Own\n[Base]\r\nx=Y\r38=Snare\r",
       {{36, "Own"}, {38, "Snare"}},
       {"line 6: x is not a note number 0-127; the line is skipped"}},
      // Only the file's first line may begin with a byte-order mark.
      {"a byte-order mark on a later line: no list there",
       ".Note Names\n[Top]\n\xEF\xBB\xBF[X]\n36=Kick\n",
       {{36, "Kick"}},
       {}},
      {"a Drum= line after a section line is no instrument's",
       ".Instrument Definitions\n[D]\nKey[*,*]=Kit\n.Note Names\nDrum[*,*]=1\n[Kit]\n36=Kick\n",
       {{36, "Kick"}},
       {"no instrument is a drum instrument; the first note-name list, 'Kit', is read (--list picks "
        "another)"}},
      {"an empty entry that hides its base's name, and its line",
       ".Note Names\n[Top]\n36=\nBasedOn=Base\n[Base]\n36=Kick\n.Instrument Definitions\n[D]\n"
       "Drum[*,*]=1\nKey[*,*]=Top\n",
       {},
       {"line 3: note 36 is empty in 'Top', which hides the name \"Kick\" of its base list 'Base'"}},
      {"no drum instrument: the first list, said",
       ".Note Names\n[First]\n36=Kick\n[Second]\n38=Snare\n.Instrument "
       "Definitions\n[Synth]\nPatch[*]=0..127\n",
       {{36, "Kick"}},
       {"no instrument is a drum instrument; the first note-name list, 'First', is read (--list picks "
        "another)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    InputSettings settings;
    settings.format = &Ins();
    ReadResult read;
    std::string reason;
    ASSERT_TRUE(ReadMapBytes(c.bytes, settings, read, reason)) << reason;
    for (const auto& [note, name] : c.names) EXPECT_EQ(NameOf(read, note), name) << note;
    EXPECT_EQ(Named(read), static_cast<int>(c.names.size()));
    EXPECT_EQ(read.warnings, c.warnings);
  }
}

// --list: the first list of the name as written, else the first of the
// name in other case, among lists of the same name and others.
TEST(InstrumentDefinitions, ListNamedByOption) {
  const std::string bytes =
      ".Note Names\n[A]\n36=A1\n[Kit]\n36=Kit\n[A]\n36=A2\n[kit]\n36=kit\n[Kit]\n36=Kit again\n"
      ".Patch Names\n[B]\n36=Patch\n.Note Names\n[B]\n36=B\n";
  const struct {
    const char* list;
    const char* name;  // of note 36
  } cases[] = {{"kit", "kit"}, {"Kit", "Kit"}, {"KIT", "Kit"}, {"a", "A1"}, {"B", "B"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    ReadResult read;
    std::string reason;
    ASSERT_TRUE(ReadText(bytes, read, reason, c.list)) << reason;
    EXPECT_EQ(NameOf(read, 36), c.name);
    EXPECT_EQ(read.map.source.lists, (std::vector<std::string>{"A", "Kit", "kit", "B"}));
  }
}

// Found by content: every .ins file, never another test file.
TEST(InstrumentDefinitions, FoundByContent) {
  ReadResult read;
  std::string reason;
  ASSERT_TRUE(ReadText("\r\n; Instruments\r\n\r\n.Note Names\r\n\r\n[Kit]\r\n36=Kick\r\n", read, reason))
      << reason;
  EXPECT_EQ(read.format, &Ins());
  EXPECT_FALSE(ReadText("[Settings]\nsize=3\n", read, reason));
  EXPECT_EQ(
      reason,
      "read as Cakewalk instrument definitions: an INI file that is no instrument definition: it has no "
      ".Note Names and no .Instrument Definitions section; if it is a kit, give --from kit");
  // A kit whose names are in brackets stays a kit.
  ASSERT_TRUE(ReadText("[C1]Kick\n[D1]Snare\n", read, reason)) << reason;
  EXPECT_EQ(read.format->format, DrumMapFormat::kKit);
  ASSERT_TRUE(ReadText("[Kick]\n[Snare]\n", read, reason)) << reason;
  EXPECT_EQ(read.format->format, DrumMapFormat::kKit);
}

DrumMap SmallMap() {
  DrumMap map;
  map.name = "Café Kit";
  map.nameToUtf8 = &Utf8AsIs;
  map.namesToUtf8 = &Utf8AsIs;
  map.notes[0].name = "Low";
  map.notes[36].name = "Kick";
  map.notes[42].name = "Hat; closed";
  map.notes[49].name = "Crash ★";
  map.notes[127].name = "Bell é";
  return map;
}

// CR LF, Windows-1252, the list and an instrument that uses it as drums; a
// character the code page lacks and ';' are replaced, said once.
TEST(InstrumentDefinitions, WriterBytesAndReplacements) {
  WriteOptions options;
  options.addNoteNames = false;
  const WriteResult written = WriteMap(SmallMap(), Ins(), options);
  EXPECT_EQ(written.bytes,
            "; Caf\xE9 Kit: drum note names for Cakewalk\r\n\r\n.Note Names\r\n\r\n[Caf\xE9 Kit]\r\n0=Low\r\n"
            "36=Kick\r\n42=Hat, closed\r\n49=Crash ?\r\n127=Bell \xE9\r\n\r\n.Instrument Definitions\r\n\r\n"
            "[Caf\xE9 Kit]\r\nPatch[*]=0..127\r\nKey[*,*]=Caf\xE9 Kit\r\nDrum[*,*]=1\r\n");
  EXPECT_EQ(written.losses,
            std::vector<std::string>{"characters that the format cannot hold are replaced in 2 names"});

  ReadResult read;
  std::string reason;
  ASSERT_TRUE(ReadText(written.bytes, read, reason)) << reason;
  EXPECT_EQ(read.format, &Ins());
  EXPECT_EQ(read.map.nameToUtf8(read.map.name), "Café Kit");
  EXPECT_EQ(NameOf(read, 127), "Bell é");
  EXPECT_EQ(NameOf(read, 42), "Hat, closed");
  EXPECT_TRUE(read.warnings.empty());

  // Names the code page holds lose nothing.
  DrumMap plain = SmallMap();
  plain.notes[42].name = "Hat";
  plain.notes[49].name = "Crash";
  EXPECT_TRUE(WriteMap(plain, Ins(), options).losses.empty());
}

}  // namespace
