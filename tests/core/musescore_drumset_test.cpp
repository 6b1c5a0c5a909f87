// MuseScore's drumset: the head and staff-line tables, MuseScore's own
// files (1.x, 3.0x and 4.x templates), what the reader takes from each
// element and refuses, the writer's bytes, a round trip of every setting the
// drumset holds, and what writing one loses.
#include "readers/musescore_drumset.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "codec/musescore_heads.h"
#include "codec/utf8_conversion.h"
#include "file_bytes.h"
#include "model/notes_to_map.h"
#include "readers/xml_drum_map.h"
#include "writers/musescore_drumset.h"

namespace {

using Lines = std::vector<std::string>;

std::string Data(const std::string& name) { return test::SourcePath("tests/data/musescore/" + name); }

// One drum of a document, as the reader gives it.
struct Drum {
  std::string name;
  std::optional<int> head, display, voice;
};

::testing::AssertionResult HasDrum(const DrumMapInput& map, int note, const Drum& want) {
  for (const InputNote& got : map.notes) {
    if (got.note != note) continue;
    if (got.name == want.name && got.settings.headSymbol == want.head &&
        got.settings.displayNote == want.display && got.settings.voice == want.voice &&
        !got.settings.outputNote && !got.settings.channel && !got.settings.mute)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "note " << note << ": \"" << got.name << "\" head " << got.settings.headSymbol.value_or(-99)
           << " display " << got.settings.displayNote.value_or(-99) << " voice "
           << got.settings.voice.value_or(-99) << " (-99: unset)";
  }
  return ::testing::AssertionFailure() << "note " << note << " was not read";
}

DrumMapInput ReadFile(const std::string& name) {
  DrumMapInput map;
  std::string reason;
  EXPECT_TRUE(ReadMuseScoreDrumset(test::ReadBytes(Data(name)), ReadOptions(), map, reason)) << reason;
  return map;
}

// A document of the drums given, each "<Drum ...>...</Drum>" on one line
// from line 3 on.
std::string Document(const std::string& drums) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<museScore version=\"4.20\">\n" + drums +
         "</museScore>\n";
}

std::string OneDrum(const std::string& inside) {
  return Document("<Drum pitch=\"50\"><name>Tom</name>" + inside + "</Drum>\n");
}

TEST(MuseScoreHeads, EverySymbolHasOneHeadAndBack) {
  const char* const heads[] = {"normal",        "cross",          "diamond",  "triangle-up", "triangle-down",
                               "slash",         "xcircle",        "plus",     "withx",       "circled",
                               "circled-large", "slashed1",       "slashed2", "diamond-old", "large-arrow",
                               "heavy-cross",   "heavy-cross-hat"};
  for (int symbol = 0; symbol <= kLastHeadSymbolWithMuseScoreHead; ++symbol) {
    SCOPED_TRACE(symbol);
    ASSERT_NE(MuseScoreHeadOfSymbol(symbol), nullptr);
    EXPECT_STREQ(MuseScoreHeadOfSymbol(symbol), heads[symbol]);
    EXPECT_EQ(SymbolOfMuseScoreHead(heads[symbol]), symbol);
  }
  EXPECT_EQ(MuseScoreHeadOfSymbol(17), nullptr);
  EXPECT_EQ(MuseScoreHeadOfSymbol(-1), nullptr);
  for (const char* other : {"swiss-rudiments-flam", "custom", "do", "altbrevis", "", "Cross", "cross "})
    EXPECT_FALSE(SymbolOfMuseScoreHead(other)) << other;

  // MuseScore's conversion of the numeric heads of old files.
  const char* const old[] = {
      "normal", "cross", "diamond", "triangle-down", "mi",       "slash", "xcircle", "do", "re",
      "fa",     "la",    "ti",      "sol",           "altbrevis"};
  for (int number = 0; number < 14; ++number) EXPECT_STREQ(MuseScoreHeadOfOldNumber(number), old[number]);
  EXPECT_EQ(MuseScoreHeadOfOldNumber(14), nullptr);
  EXPECT_EQ(MuseScoreHeadOfOldNumber(-1), nullptr);
}

TEST(MuseScoreHeads, StaffLinesHoldTheWhiteKeys) {
  const struct {
    int note;
    std::optional<int> line;
  } cases[] = {{77, 0},
               {76, 1},
               {72, 3},
               {71, 4},
               {64, 8},
               {62, 9},
               {0, 45},
               {2, 44},
               {127, -29},
               {125, -28},
               {60, 10},
               {61, std::nullopt},
               {78, std::nullopt},
               {126, std::nullopt},
               {-1, std::nullopt},
               {128, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(MuseScoreLineOfNote(c.note), c.line);
    if (c.line) EXPECT_EQ(NoteOnMuseScoreLine(*c.line), c.note);
  }
  int whiteKeys = 0;
  for (long long line = -40; line <= 60; ++line) {
    const std::optional<int> note = NoteOnMuseScoreLine(line);
    EXPECT_EQ(note.has_value(), line >= -29 && line <= 45) << line;
    if (note) EXPECT_EQ(MuseScoreLineOfNote(*note), line);
    whiteKeys += note ? 1 : 0;
  }
  EXPECT_EQ(whiteKeys, 75);  // the white keys of notes 0-127
  EXPECT_FALSE(NoteOnMuseScoreLine(-99999999999LL));
  EXPECT_FALSE(NoteOnMuseScoreLine(99999999999LL));
}

// Templates of MuseScore 4: heads by name, lines up to -2 above the staff,
// custom <noteheads> (saved as "normal"), shortcuts on some drums.
TEST(MuseScoreDrumsetReader, ReadsMuseScore4Templates) {
  const DrumMapInput tenors = ReadFile("marching-tenors-ms4-negative-lines.drm");
  EXPECT_EQ(tenors.notes.size(), 20u);
  EXPECT_EQ(tenors.prefix, NotePrefix::kBracketed);
  EXPECT_EQ(tenors.mapName, "");
  EXPECT_EQ(tenors.warnings, Lines());
  EXPECT_TRUE(HasDrum(tenors, 36, {"Drum 4", std::nullopt, 65, std::nullopt}));         // line 7: F4
  EXPECT_TRUE(HasDrum(tenors, 72, {"Drum 1", std::nullopt, 76, std::nullopt}));         // line 1: E5
  EXPECT_TRUE(HasDrum(tenors, 84, {"Spock 2", std::nullopt, 79, std::nullopt}));        // line -1: G5
  EXPECT_TRUE(HasDrum(tenors, 96, {"Spock 1", std::nullopt, 81, std::nullopt}));        // line -2: A5
  EXPECT_TRUE(HasDrum(tenors, 101, {"Spock 1 Shot", std::nullopt, 81, std::nullopt}));  // <noteheads>
  EXPECT_TRUE(HasDrum(tenors, 37, {"Drum 4 Rim", 1, 65, std::nullopt}));
  EXPECT_TRUE(HasDrum(tenors, 52, {"Drum 3 Shell", 6, 69, std::nullopt}));  // xcircle, line 5: A4

  const DrumMapInput cymbals = ReadFile("marching-cymbals-ms4-noteheads.drm");
  EXPECT_EQ(cymbals.notes.size(), 8u);
  EXPECT_EQ(cymbals.warnings, Lines());
  EXPECT_TRUE(HasDrum(cymbals, 72, {"Crash", std::nullopt, 76, std::nullopt}));
  EXPECT_TRUE(HasDrum(cymbals, 79, {"Punch", std::nullopt, 76, std::nullopt}));  // <noteheads>
  EXPECT_TRUE(HasDrum(cymbals, 89, {"Suc", 7, 76, std::nullopt}));
  EXPECT_TRUE(HasDrum(cymbals, 81, {"Tap", 3, 76, std::nullopt}));
  EXPECT_TRUE(HasDrum(cymbals, 76, {"Crunch (HH)", 1, 76, std::nullopt}));  // its own note
  EXPECT_TRUE(HasDrum(cymbals, 91, {"Zing", 11, 76, std::nullopt}));
  EXPECT_TRUE(HasDrum(cymbals, 77, {"Sizzle", 2, 76, std::nullopt}));
}

// Numeric heads go through MuseScore's table of old heads: 3 is
// triangle-down, 7 the shape note "do", which Korvat has no symbol for.
TEST(MuseScoreDrumsetReader, ReadsNumericHeadsOfOlderFiles) {
  const DrumMapInput french = ReadFile("french-names-ms1-format.drm");
  EXPECT_EQ(french.notes.size(), 25u);
  EXPECT_EQ(french.warnings,
            Lines{"1 drum has a head without a Korvat head symbol (do): read as the normal head"});
  EXPECT_TRUE(HasDrum(french, 36, {"Grosse Caisse", std::nullopt, 62, 1}));  // line 9: D4
  EXPECT_TRUE(
      HasDrum(french, 37, {"Coup de baguette sur c\xC3\xB4t\xC3\xA9 caisse claire", 1, 71, std::nullopt}));
  EXPECT_TRUE(HasDrum(french, 42, {"Charleston Ferm\xC3\xA9", 1, 79, std::nullopt}));
  EXPECT_TRUE(HasDrum(french, 46, {"Charleston Ouvert", 6, 79, std::nullopt}));
  EXPECT_TRUE(HasDrum(french, 50, {"Tom", std::nullopt, std::nullopt, std::nullopt}));  // line 0
  EXPECT_TRUE(HasDrum(french, 52, {"China", 4, 83, std::nullopt}));
  EXPECT_TRUE(HasDrum(french, 53, {"Ride (Cloche)", std::nullopt, 81, std::nullopt}));  // "do"
  EXPECT_TRUE(HasDrum(french, 57, {"Crash 2", 6, 86, std::nullopt}));                   // line -5: D6
  EXPECT_TRUE(HasDrum(french, 60, {"R\xC3\xA9p\xC3\xA9tition", 5, 79, 3}));

  const DrumMapInput orchestral = ReadFile("orchestral-ms3-numeric-heads.drm");
  EXPECT_EQ(orchestral.notes.size(), 12u);
  EXPECT_EQ(orchestral.warnings, Lines());
  EXPECT_TRUE(HasDrum(orchestral, 27, {"Closed Hi-Hat", 1, 79, std::nullopt}));
  EXPECT_TRUE(HasDrum(orchestral, 28, {"Pedal Hi-Hat", 1, 62, 1}));
  EXPECT_TRUE(HasDrum(orchestral, 38, {"Concert Snare Drum", std::nullopt, 72, std::nullopt}));
  EXPECT_TRUE(HasDrum(orchestral, 54, {"Tambourine", 2, 74, std::nullopt}));
}

TEST(MuseScoreDrumsetReader, RefusesWithALineNamed) {
  const struct {
    std::string document;
    const char* reason;
  } cases[] = {
      {"Kick\nSnare\n", nullptr},  // not XML: the XML reader's reason
      {"<DrumMap/>", "the root element is <DrumMap>, not <museScore>"},
      {Document("<Drum pitch=\"128\"><name>x</name></Drum>\n"),
       "XML line 3: a drum whose pitch is not a note number 0-127"},
      {Document("<Drum><name>x</name></Drum>\n"),
       "XML line 3: a drum whose pitch is not a note number 0-127"},
      {Document("<Drum pitch=\"-1\"/>\n"), "XML line 3: a drum whose pitch is not a note number 0-127"},
      {Document("\n<Drum pitch=\"36\"><name>x</name>\n<line>1.5</line></Drum>\n"),
       "XML line 5: <line> \"1.5\" is not a whole number"},
      {OneDrum("<line></line>"), "XML line 3: <line> \"\" is not a whole number"},
      {OneDrum("<line>three</line>"), "XML line 3: <line> \"three\" is not a whole number"},
      {OneDrum("<voice>1x</voice>"), "XML line 3: <voice> \"1x\" is not a whole number"},
      {OneDrum("<voice>--1</voice>"), "XML line 3: <voice> \"--1\" is not a whole number"},
      {OneDrum("<head>1.5</head>"), "XML line 3: <head> \"1.5\" is not a whole number"},
      {OneDrum("<head>-</head>"), "XML line 3: <head> \"-\" is not a whole number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    DrumMapInput map;
    std::string reason;
    EXPECT_FALSE(ReadMuseScoreDrumset(c.document, ReadOptions(), map, reason));
    if (c.reason != nullptr)
      EXPECT_EQ(reason, c.reason);
    else
      EXPECT_NE(reason.find("line 1"), std::string::npos) << reason;
  }
}

// What each element of a drum gives; the default line 0, voice 0 and the
// normal head give no setting.
TEST(MuseScoreDrumsetReader, TakesHeadLineAndVoice) {
  const std::nullopt_t none = std::nullopt;
  const struct {
    std::string inside;
    Drum drum;
    Lines warnings;
  } cases[] = {
      {"", {"Tom", none, none, none}, {}},
      {"<head>normal</head><line>0</line><voice>0</voice><stem>2</stem><shortcut>A</shortcut>",
       {"Tom", none, none, none},
       {}},
      {"<head> cross </head>", {"Tom", 1, none, none}, {}},
      {"<head>heavy-cross-hat</head>", {"Tom", 16, none, none}, {}},
      {"<head></head>", {"Tom", none, none, none}, {}},
      {"<head>0</head>", {"Tom", none, none, none}, {}},
      {"<head>2</head>", {"Tom", 2, none, none}, {}},
      {"<head>3</head>", {"Tom", 4, none, none}, {}},
      {"<head>13</head>",
       {"Tom", none, none, none},
       {"1 drum has a head without a Korvat head symbol (altbrevis): read as the normal head"}},
      {"<head>99</head>",
       {"Tom", none, none, none},
       {"1 drum has a head without a Korvat head symbol (99): read as the normal head"}},
      {"<head>-1</head>",
       {"Tom", none, none, none},
       {"1 drum has a head without a Korvat head symbol (-1): read as the normal head"}},
      {"<head>custom</head><noteheads><quarter>noteheadXOrnate</quarter></noteheads>",
       {"Tom", none, none, none},
       {"1 drum has a head without a Korvat head symbol (custom): read as the normal head"}},
      {"<head>cross</head><head>plus</head>", {"Tom", 7, none, none}, {}},  // the last counts
      {"<line>3</line>", {"Tom", none, 72, none}, {}},
      {"<line> 8 </line>", {"Tom", none, 64, none}, {}},
      {"<line>-29</line>", {"Tom", none, 127, none}, {}},
      {"<line>45</line>", {"Tom", none, 0, none}, {}},
      {"<line>-0</line>", {"Tom", none, none, none}, {}},
      {"<line>46</line>",
       {"Tom", none, none, none},
       {"XML line 3: line 46 holds no note 0-127 and is left out"}},
      {"<line>-30</line>",
       {"Tom", none, none, none},
       {"XML line 3: line -30 holds no note 0-127 and is left out"}},
      {"<line>99999999999999</line>",
       {"Tom", none, none, none},
       {"XML line 3: line 99999999999999 holds no note 0-127 and is left out"}},
      {"<voice>3</voice>", {"Tom", none, none, 3}, {}},
      {"<voice>4</voice>", {"Tom", none, none, none}, {"XML line 3: voice 4 is not 0-3 and is left out"}},
      {"<voice>-1</voice>", {"Tom", none, none, none}, {"XML line 3: voice -1 is not 0-3 and is left out"}},
      {"<line>-1</line><voice>2</voice><head>xcircle</head>", {"Tom", 6, 79, 2}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inside);
    DrumMapInput map;
    std::string reason;
    ASSERT_TRUE(ReadMuseScoreDrumset(OneDrum(c.inside), ReadOptions(), map, reason)) << reason;
    ASSERT_EQ(map.notes.size(), 1u);
    EXPECT_TRUE(HasDrum(map, 50, c.drum));
    EXPECT_EQ(map.warnings, c.warnings);
  }
}

// A drum without a name is none, whatever it holds; other elements are
// skipped; the heads without a symbol are one warning for the file.
TEST(MuseScoreDrumsetReader, SkipsDrumsWithoutANameAndWarnsOnceOfHeads) {
  const std::string document = Document(
      "<Drum pitch=\"35\"><name></name><line>junk</line></Drum>\n"
      "<Drum pitch=\"36\"><head>cross</head></Drum>\n"
      "<Drum pitch=\"37\"><name>  </name></Drum>\n"
      "<Instrument><Drum pitch=\"40\"><name>Nested</name></Drum></Instrument>\n"
      "<Drum pitch=\"41\"><name>A &amp; B</name><head>swiss-rudiments-flam</head></Drum>\n"
      "<Drum pitch=\"42\"><name>C</name><head>custom</head></Drum>\n"
      "<Drum pitch=\"43\"><name>D</name><head>custom</head></Drum>\n");
  DrumMapInput map;
  std::string reason;
  ASSERT_TRUE(ReadMuseScoreDrumset(document, ReadOptions(), map, reason)) << reason;
  ASSERT_EQ(map.notes.size(), 3u);
  EXPECT_TRUE(HasDrum(map, 41, {"A & B", std::nullopt, std::nullopt, std::nullopt}));
  EXPECT_EQ(map.warnings, Lines{"3 drums have heads without a Korvat head symbol (swiss-rudiments-flam, "
                                "custom): read as the normal head"});
  EXPECT_EQ(map.source.found, "3 drums without a name");

  // Many heads: five named; many settings out of range: ten in full.
  std::string drums;
  for (int note = 0; note < 20; ++note)
    drums += "<Drum pitch=\"" + std::to_string(note) + "\"><name>n</name><head>h" + std::to_string(note) +
             "</head><voice>9</voice></Drum>\n";
  ASSERT_TRUE(ReadMuseScoreDrumset(Document(drums), ReadOptions(), map, reason)) << reason;
  ASSERT_EQ(map.warnings.size(), 12u);
  EXPECT_EQ(map.warnings[9], "XML line 12: voice 9 is not 0-3 and is left out");
  EXPECT_EQ(map.warnings[10], "... and 10 more lines or voices out of range");
  EXPECT_EQ(
      map.warnings[11],
      "20 drums have heads without a Korvat head symbol (h0, h1, h2, h3, h4, ...): read as the normal head");
}

// The pitch as MuseScore's toInt reads it: a leading '+' and blanks
// around it are a number.
TEST(MuseScoreDrumsetReader, TakesAPitchAsMuseScoreDoes) {
  for (const char* pitch : {"+40", " 40 ", "040", "+040"}) {
    SCOPED_TRACE(pitch);
    DrumMapInput map;
    std::string reason;
    ASSERT_TRUE(
        ReadMuseScoreDrumset(Document("<Drum pitch=\"" + std::string(pitch) + "\"><name>Tom</name></Drum>\n"),
                             ReadOptions(), map, reason))
        << reason;
    EXPECT_TRUE(HasDrum(map, 40, {"Tom", std::nullopt, std::nullopt, std::nullopt}));
  }
}

// Of two drums on one pitch MuseScore keeps what the later gives, part by
// part: so does the reader, and it says so.
TEST(MuseScoreDrumsetReader, ALaterDrumOnAPitchReplacesTheFirst) {
  const std::nullopt_t none = std::nullopt;
  const struct {
    const char* what;
    std::string drums;
    Drum drum;
    Lines warnings;
  } cases[] = {
      {"a second name",
       "<Drum pitch=\"40\"><name>Snare A</name><head>cross</head></Drum>\n"
       "<Drum pitch=\"40\"><name>Snare B</name></Drum>\n",
       {"Snare B", 1, none, none},
       {"XML line 4: pitch 40 has a drum already (XML line 3); as in MuseScore, what this one gives replaces "
        "it (\"Snare B\" for \"Snare A\")"}},
      {"a second drum without a name",
       "<Drum pitch=\"40\"><name>Snare</name></Drum>\n"
       "<Drum pitch=\"40\"><voice>2</voice></Drum>\n",
       {"Snare", none, none, 2},
       {"XML line 4: pitch 40 has a drum already (XML line 3); as in MuseScore, what this one gives replaces "
        "it"}},
      {"a name given to an unnamed drum",
       "<Drum pitch=\"40\"><line>3</line></Drum>\n"
       "<Drum pitch=\"40\"><name>Tom</name></Drum>\n",
       {"Tom", none, 72, none},
       {"XML line 4: pitch 40 has a drum already (XML line 3); as in MuseScore, what this one gives replaces "
        "it (named \"Tom\")"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DrumMapInput map;
    std::string reason;
    ASSERT_TRUE(ReadMuseScoreDrumset(Document(c.drums), ReadOptions(), map, reason)) << reason;
    ASSERT_EQ(map.notes.size(), 1u);
    EXPECT_TRUE(HasDrum(map, 40, c.drum));
    EXPECT_EQ(map.warnings, c.warnings);
  }
}

WriteOptions NoPrefixes() {
  WriteOptions options;
  options.addNoteNames = false;
  return options;
}

TEST(MuseScoreDrumsetWriter, WritesMuseScoresOwnForm) {
  DrumMap map;
  map.namesToUtf8 = &Utf8AsIs;
  map.notes[36].name = "Kick";
  map.notes[38].name = "Snare & <Rim>";
  map.notes[38].settings.headSymbol = 1;
  map.notes[38].settings.displayNote = 72;
  map.notes[38].settings.voice = 1;
  map.notes[40].settings.voice = 2;  // no name: not written
  map.notes[42].name = "Caf\xC3\xA9 \"hat\"";
  map.notes[42].settings.headSymbol = 6;
  map.notes[42].settings.displayNote = 79;
  map.notes[42].settings.voice = 2;
  map.notes[42].settings.outputNote = 44;
  map.notes[42].settings.channel = 3;
  EXPECT_EQ(WriteMuseScoreDrumset(map, NoPrefixes()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<museScore version=\"3.02\">\n"
            "  <Drum pitch=\"36\">\n"
            "    <head>normal</head>\n"
            "    <line>0</line>\n"
            "    <voice>0</voice>\n"
            "    <name>Kick</name>\n"
            "    <stem>1</stem>\n"
            "    </Drum>\n"
            "  <Drum pitch=\"38\">\n"
            "    <head>cross</head>\n"
            "    <line>3</line>\n"
            "    <voice>1</voice>\n"
            "    <name>Snare &amp; &lt;Rim&gt;</name>\n"
            "    <stem>2</stem>\n"
            "    </Drum>\n"
            "  <Drum pitch=\"42\">\n"
            "    <head>xcircle</head>\n"
            "    <line>-1</line>\n"
            "    <voice>2</voice>\n"
            "    <name>Caf\xC3\xA9 &quot;hat&quot;</name>\n"
            "    <stem>1</stem>\n"
            "    </Drum>\n"
            "  </museScore>\n");

  const std::string prefixed = WriteMuseScoreDrumset(map, WriteOptions());
  EXPECT_NE(prefixed.find("<name>[C1]Kick</name>"), std::string::npos) << prefixed;
  EXPECT_EQ(WriteMuseScoreDrumset(DrumMap(), WriteOptions()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<museScore version=\"3.02\">\n  </museScore>\n");
}

// Every head symbol with a MuseScore head, every voice, white-key display
// notes on and off the staff, names that need escaping, notes 0 and 127.
TEST(MuseScoreDrumsetWriter, EverySettingItHoldsReadsBack) {
  DrumMap map;
  map.namesToUtf8 = &Utf8AsIs;
  const int displayNotes[] = {0, 2, 60, 64, 65, 72, 74, 76, 79, 81, 83, 84, 96, 100, 120, 125, 127};
  for (int symbol = 0; symbol <= kLastHeadSymbolWithMuseScoreHead; ++symbol) {
    MapNote& note = map.notes[static_cast<std::size_t>(30 + symbol)];
    note.name = "Drum <" + std::to_string(symbol) + "> & \xC3\xA9t\xC3\xA9 \"'";
    note.settings.headSymbol = symbol;
    note.settings.voice = symbol % 4;
    note.settings.displayNote = displayNotes[symbol];
  }
  map.notes[0].name = "Lowest";
  map.notes[0].settings.displayNote = 127;
  map.notes[127].name = "Highest";
  map.notes[127].settings.displayNote = 0;
  map.notes[127].settings.voice = 3;
  map.notes[100].name = "Own line";
  map.notes[100].settings.displayNote = 100;  // its own note: no setting of its own

  for (const bool prefixes : {false, true}) {
    SCOPED_TRACE(prefixes);
    WriteOptions options;
    options.addNoteNames = prefixes;
    // Written and read back, yet MuseScore 3 has no heavy crosses.
    EXPECT_EQ(
        MuseScoreDrumsetLosses(map, options),
        Lines{"the heads of 2 notes are written as MuseScore 4's heavy cross, which MuseScore 3 draws as "
              "the normal head"});
    DrumMapInput input;
    std::string reason;
    ASSERT_TRUE(ReadMuseScoreDrumset(WriteMuseScoreDrumset(map, options), ReadOptions(), input, reason))
        << reason;
    EXPECT_EQ(input.warnings, Lines());
    std::vector<std::string> warnings;
    const DrumMap back = NotesToMap(input, ReadOptions(), warnings);
    EXPECT_EQ(warnings, Lines());
    for (int number = 0; number < kNoteCount; ++number) {
      SCOPED_TRACE(number);
      const MapNote& want = map.notes[static_cast<std::size_t>(number)];
      const MapNote& got = back.notes[static_cast<std::size_t>(number)];
      EXPECT_EQ(got.name, want.name);
      EXPECT_EQ(got.settings.headSymbol.value_or(0), want.settings.headSymbol.value_or(0));
      EXPECT_EQ(got.settings.displayNote.value_or(number), want.settings.displayNote.value_or(number));
      EXPECT_EQ(got.settings.voice.value_or(0), want.settings.voice.value_or(0));
    }
  }
}

// A drum on the line of its own note (pitch 72 on line 3, C5) keeps that
// line through a read and a write; an XML drum map's display note equal to
// its note is that map's default and goes on the default line.
TEST(MuseScoreDrumsetWriter, ADrumOnItsOwnNotesLineKeepsIt) {
  const std::string drumset = Document(
      "<Drum pitch=\"72\"><head>normal</head><line>3</line><voice>0</voice><name>Snare</name></Drum>\n"
      "<Drum pitch=\"65\"><head>normal</head><line>7</line><voice>1</voice><name>Kick</name></Drum>\n");
  const std::string xml =
      "<DrumMap><list name=\"Map\" type=\"list\">"
      "<item><int name=\"INote\" value=\"72\"/><int name=\"DisplayNote\" value=\"72\"/>"
      "<string name=\"Name\" value=\"Snare\"/></item>"
      "<item><int name=\"INote\" value=\"65\"/><int name=\"DisplayNote\" value=\"72\"/>"
      "<string name=\"Name\" value=\"Kick\"/></item></list></DrumMap>";
  const struct {
    const char* what;
    bool (*read)(std::string_view, const ReadOptions&, DrumMapInput&, std::string&);
    std::string bytes;
    const char* snareLine;
    const char* kickLine;
  } cases[] = {
      {"drumset", &ReadMuseScoreDrumset, drumset, "<line>3</line>", "<line>7</line>"},
      {"XML drum map", &ReadXmlDrumMap, xml, "<line>0</line>", "<line>3</line>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DrumMapInput input;
    std::string reason;
    ASSERT_TRUE(c.read(c.bytes, ReadOptions(), input, reason)) << reason;
    std::vector<std::string> warnings;
    const DrumMap map = NotesToMap(input, ReadOptions(), warnings);
    EXPECT_EQ(MuseScoreDrumsetLosses(map, NoPrefixes()), Lines());
    const std::string written = WriteMuseScoreDrumset(map, NoPrefixes());
    EXPECT_NE(written.find("<Drum pitch=\"72\">\n    <head>normal</head>\n    " + std::string(c.snareLine)),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("<Drum pitch=\"65\">\n    <head>normal</head>\n    " + std::string(c.kickLine)),
              std::string::npos)
        << written;
  }
}

TEST(MuseScoreDrumsetWriter, TellsWhatItLoses) {
  DrumMap map;
  for (int note = 36; note <= 44; ++note) map.notes[static_cast<std::size_t>(note)].name = "n";
  map.notes[36].settings.displayNote = 61;  // a black key
  map.notes[37].settings.displayNote = 77;  // F on the top line, the default line
  map.notes[77].name = "F";                 // its own note on the default line: nothing lost
  map.notes[77].settings.displayNote = 77;
  map.notes[38].settings.headSymbol = 17;  // no MuseScore head
  map.notes[39].settings.headSymbol = -3;
  map.notes[40].settings.voice = 7;
  map.notes[41].settings.voice = -1;
  map.notes[42].settings.headSymbol = 0;  // the writers' defaults: nothing lost
  map.notes[42].settings.voice = 0;
  map.notes[43].settings.displayNote = 43;
  map.notes[50].settings.voice = 2;  // not named: not written
  map.notes[51].settings.displayNote = 50;
  map.notes[52].settings.outputNote = 40;  // not held at all: the core tells
  EXPECT_EQ(MuseScoreDrumsetLosses(map, WriteOptions()),
            (Lines{"the display notes of 2 notes are not carried over: a black key, or F4 on the default "
                   "line, has no staff line of its own",
                   "the head symbols of 2 notes are written as the normal head: MuseScore has no such head",
                   "the voices of 2 notes are written as voice 0: MuseScore's voices are 0-3",
                   "the settings of 2 notes without a name are not carried over: the drumset holds named "
                   "drums only"}));

  const std::string written = WriteMuseScoreDrumset(map, NoPrefixes());
  EXPECT_NE(written.find("<Drum pitch=\"36\">\n    <head>normal</head>\n    <line>0</line>"),
            std::string::npos);
  EXPECT_NE(written.find("<Drum pitch=\"38\">\n    <head>normal</head>"), std::string::npos);
  EXPECT_NE(written.find("<line>0</line>\n    <voice>0</voice>\n    <name>n</name>\n    <stem>1</stem>"),
            std::string::npos);
  EXPECT_EQ(written.find("pitch=\"50\""), std::string::npos);

  DrumMap one;
  one.notes[36].name = "n";
  one.notes[36].settings.displayNote = 78;
  one.notes[36].settings.headSymbol = 40;
  one.notes[36].settings.voice = 4;
  one.notes[37].settings.headSymbol = 2;
  WriteOptions octave4;
  octave4.octaveOfNote60 = 4;
  EXPECT_EQ(MuseScoreDrumsetLosses(one, octave4),
            (Lines{"the display note of 1 note is not carried over: a black key, or F5 on the default line, "
                   "has no staff line of its own",
                   "the head symbol of 1 note is written as the normal head: MuseScore has no such head",
                   "the voice of 1 note is written as voice 0: MuseScore's voices are 0-3",
                   "the settings of 1 note without a name are not carried over: the drumset holds named "
                   "drums only"}));
  EXPECT_EQ(MuseScoreDrumsetLosses(DrumMap(), WriteOptions()), Lines());
}

}  // namespace
