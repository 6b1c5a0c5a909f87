// The readers of drummap-export's inputs, the XML reader under them, the
// detection by content and the step from notes to pads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "codec/xml_reader.h"
#include "file_bytes.h"
#include "formats/conversion.h"
#include "formats/detection.h"
#include "model/name_text.h"
#include "model/notes_to_map.h"
#include "readers/binary_drum_map.h"
#include "readers/midnam_document.h"
#include "readers/musescore_drumset.h"
#include "readers/note_table.h"
#include "readers/pitch_list.h"
#include "readers/reaper_note_names.h"
#include "readers/xml_drum_map.h"

namespace {

using namespace std::string_literals;
using Notes = std::vector<std::pair<int, std::string>>;

Notes NotesOf(const DrumMapInput& map) {
  Notes notes;
  for (const InputNote& note : map.notes)
    if (!note.name.empty()) notes.emplace_back(note.note, note.name);
  return notes;
}

std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<a>";
  for (int i = 0; i < depth; ++i) text += "</a>";
  return text;
}

// Hostile and broken XML is refused with a reason naming the line; nothing
// is expanded, loaded or looped over.
TEST(XmlReader, RefusesWhatItDoesNotRead) {
  const struct {
    std::string xml;
    const char* reason;
  } cases[] = {
      {"", "no element"},
      {"<a>", "not closed"},
      {"<a><b></a>", "'</a>' closes '<b>'"},
      {"<a x=\"1", "not closed"},
      {"<a/><b/>", "more after the root"},
      {"text<a/>", "text before"},
      {"<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>", "declarations, which are not read"},
      {"<!DOCTYPE a [<!ENTITY l0 \"ha\"><!ENTITY l1 \"&l0;&l0;\">]><a>&l1;</a>", "declarations"},
      {"<a>&x;</a>", "the entity '&x;' is not read"},
      {"<a b=\"&ext;\"/>", "the entity '&ext;' is not read"},
      {"<a>&#0;</a>", "does not allow"},
      {"<a>&#x110000;</a>", "out of range"},
      {"<a>&#x1100000;</a>", "out of range"},
      {"<a>&#99999999999999999999;</a>", "starts no reference"},
      {"<a>&#xZZ;</a>", "bad digit"},
      {"<a>& b</a>", "starts no reference"},
      {"<a b=\"1\" b=\"2\"/>", "appears twice"},
      {"<a b=\"1\"c=\"2\"/>", "separated by blanks"},
      {"<a b=1/>", "without quotes"},
      {"<a b=\"<\"/>", "'<' inside"},
      {"<a>\n<!-- open", "XML line 2: a comment is not closed"},
      {"<a><![CDATA[x</a>", "CDATA"},
      {"<a>\0</a>"s, "NUL byte"},
      {"\xFF\xFE<\0a\0/\0>\0"s, "UTF-16"},
      {"<a>\n\n<b>caf\xE9</b></a>", "XML line 3: not valid UTF-8"},
      {"<a>\x01</a>", "control character"},
      {"<a b=\"\xEF\xBF\xBE\"/>", "U+FFFE or U+FFFF"},
      {Nested(kXmlMaxDepth + 1), "nested deeper than 64"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    XmlReader xml(c.xml, XmlText::kUtf8);
    std::string reason;
    EXPECT_FALSE(xml.Finish(reason));
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_EQ(reason.find('\n'), std::string::npos);
  }
}

TEST(XmlReader, ReadsWhatSequencersWrite) {
  const std::string xml =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<!DOCTYPE r PUBLIC \"-//x//EN\" \"http://example.invalid/r.dtd\">\r\n"
      "<!-- made by hand -->\r\n"
      "<r a='single &amp; \"double\"' b=\"tab&#9;lf&#10;&#x41;\" c=\"line\r\nbreak\">\r\n"
      "  <?pi data?>\r\n"
      "  <m>caf\xC3\xA9 &lt;&gt;<![CDATA[<raw>]]></m>\r\n"
      "</r>\r\n";
  XmlReader reader(xml, XmlText::kUtf8);
  ASSERT_EQ(reader.Next(), XmlReader::kStart) << reader.Reason();
  EXPECT_EQ(reader.Name(), "r");
  EXPECT_EQ(reader.AttributeCount(), 3u);
  EXPECT_EQ(*reader.Attribute("a"), "single & \"double\"");
  EXPECT_EQ(*reader.Attribute("b"), "tab\tlf\nA");
  EXPECT_EQ(*reader.Attribute("c"), "line break");
  ASSERT_EQ(reader.Next(), XmlReader::kStart);
  EXPECT_EQ(reader.Name(), "m");
  EXPECT_EQ(reader.Line(), 7);
  ASSERT_EQ(reader.Next(), XmlReader::kEnd);
  EXPECT_EQ(reader.Text(), "caf\xC3\xA9 <><raw>");
  EXPECT_EQ(reader.Line(), 7);
  ASSERT_EQ(reader.Next(), XmlReader::kEnd);
  EXPECT_EQ(reader.Name(), "r");
  EXPECT_EQ(reader.Next(), XmlReader::kDone);
  // The deepest nesting allowed, and 8-bit text where bytes are wanted.
  std::string reason;
  const std::string nested = Nested(kXmlMaxDepth);
  XmlReader deepest(nested, XmlText::kUtf8);
  EXPECT_TRUE(deepest.Finish(reason)) << reason;
  XmlReader bytes("<a b=\"caf\xE9\"/>", XmlText::kBytes);
  ASSERT_EQ(bytes.Next(), XmlReader::kStart);
  EXPECT_EQ(*bytes.Attribute("b"), "caf\xE9");
  EXPECT_TRUE(bytes.Finish(reason)) << reason;
}

// The events of a document, one token each: <name@line attributes>,
// </name@line 'text'>, then "." or "!reason".
std::string Trace(std::string_view bytes, XmlText text) {
  XmlReader xml(bytes, text);
  std::string trace;
  for (;;) {
    switch (xml.Next()) {
      case XmlReader::kStart:
        trace += "<" + std::string(xml.Name()) + "@" + std::to_string(xml.Line());
        for (const char* name : {"a", "b", "c", "d"})
          if (const std::string_view* value = xml.Attribute(name))
            trace += " " + std::string(name) + "=" + std::string(*value);
        trace += ">";
        break;
      case XmlReader::kEnd:
        trace += "</" + std::string(xml.Name()) + "@" + std::to_string(xml.Line()) + " '" +
                 std::string(xml.Text()) + "'>";
        break;
      case XmlReader::kDone:
        return trace + ".";
      case XmlReader::kError:
        return trace + "!" + xml.Reason();
    }
  }
}

// Text and values are views of the input where they can be and built where
// a reference, a line break or a comment breaks them: the joins, the lines
// counted and the text kept are the same either way.
TEST(XmlReader, EventsGiveWhatTheDocumentHolds) {
  const std::string longer(100, 'x');
  const struct {
    std::string xml;
    XmlText text;
    std::string trace;
  } cases[] = {
      {"<a b=\"x&amp;y&#x41;\" c=\"p q&lt;\">t&amp;u&#65;v</a>", XmlText::kUtf8,
       "<a@1 b=x&yA c=p q<></a@1 't&uAv'>."},
      // The values built share one buffer, which grows while the tag is read.
      {"<e a=\"&amp;" + longer + "\" b=\"" + longer + "\" c=\"&lt;" + longer + longer + "\" d=\"&gt;\"/>",
       XmlText::kUtf8, "<e@1 a=&" + longer + " b=" + longer + " c=<" + longer + longer + " d=>></e@1 ''>."},
      {"<a b='\t1\r\n2\n3\r4 '/>", XmlText::kUtf8, "<a@1 b= 1 2 3 4 ></a@1 ''>."},
      {"<a>\r\n<b\r\nc='1\r\n2'/>\r\r<c>x\r\ny\rz</c>\r\n</a>", XmlText::kUtf8,
       "<a@1><b@2 c=1 2></b@2 ''><c@4></c@4 'x\ny\nz'></a@1 '\n'>."},
      {"<a>x<!--c-->y<?p?>z</a>", XmlText::kUtf8, "<a@1></a@1 'xyz'>."},
      // After a child only references, line breaks and CDATA are kept.
      {"<a>x<b>in</b>y&amp;<![CDATA[z]]>\r\nw</a>", XmlText::kUtf8, "<a@1><b@1></b@1 'in'></a@1 '&z\n'>."},
      {"<a>\n <b/>\n <b>\n  <c/>\n </b>\n</a>\n<!-- end -->\n", XmlText::kUtf8,
       "<a@1><b@2></b@2 ''><b@3><c@4></c@4 ''></b@3 ''></a@1 ''>."},
      // An 8-bit document's references are Windows-1252 bytes, a UTF-8
      // one's UTF-8.
      {"<a>&#x20AC;&#233;</a>", XmlText::kBytes, "<a@1></a@1 '\x80\xE9'>."},
      {"<a b=\"wide\" c=\"&#x20AC;\" wide=\"true\"/>", XmlText::kBytes,
       "<a@1 b=wide c=\xE2\x82\xAC></a@1 ''>."},
      {"<a>\n&#x100;</a>", XmlText::kBytes,
       "<a@1>!XML line 2: the character reference &#x100; names a character that the 8-bit file's code page "
       "(Windows-1252) does not hold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    EXPECT_EQ(Trace(c.xml, c.text), c.trace);
  }
}

// Faults named with their line, and the first of them in the document: a
// fault of its characters before any other.
TEST(XmlReader, NamesTheFirstFaultAndItsLine) {
  std::string many = "<a>";
  for (std::size_t i = 0; i < kXmlMaxElements; ++i) many += "<b/>";
  many += "</a>";
  std::string sorted = "<a";
  for (char name = 'c'; name <= 'l'; ++name) sorted += std::string("\n ") + name + "=\"1\"";
  sorted += "\n e=\"2\"\n/>";
  const struct {
    std::string xml;
    const char* reason;
  } cases[] = {
      {"<a>\n" + Nested(kXmlMaxDepth), "XML line 2: elements nested deeper than 64"},
      {many, "XML line 1: more than 200000 elements"},
      {"<a\n b=\"1\"\n c=\"2\"\n b=\"3\"/>", "XML line 4: the attribute 'b' appears twice"},
      {sorted, "XML line 13: the attribute 'e' appears twice"},
      {"<a>\n\n</b>", "XML line 3: '</b>' closes '<a>'"},
      {"<a>\n<b>\n", "XML line 3: the element 'b' is not closed (the file is cut short?)"},
      {"<a>\xFF\n\x01</a>", "XML line 1: not valid UTF-8"},
      {"<a>\x01\xFF</a>", "XML line 1: a control character, which XML does not allow"},
      {"<a>\xFF\x01</a>", "XML line 1: a control character, which XML does not allow"},
      {"<a>\n\xC3\n\xEF\xBF\xBF</a>", "XML line 2: not valid UTF-8"},
      {"\n<a>\xEF\xBF\xBE\xFF</a>", "XML line 2: U+FFFE or U+FFFF, which XML does not allow"},
      {"<a>&amp</a>\n<b>", "XML line 1: an '&' that starts no reference"},
      {"<a>caf\xC3\xA9</a>\n\x01", "XML line 2: a control character, which XML does not allow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml.substr(0, 80));
    XmlReader xml(c.xml, XmlText::kUtf8);
    std::string reason;
    EXPECT_FALSE(xml.Finish(reason));
    EXPECT_EQ(reason, c.reason);
  }
}

// A reader refuses what it reads with its own first reason, but a fault of
// the document anywhere, after that reason's line too, is named first.
TEST(XmlReader, DocumentFaultsComeBeforeAReadersRefusal) {
  using Reader = bool (*)(std::string_view, const ReadOptions&, DrumMapInput&, std::string&);
  const char* const kBrokenEnd = "\n<x>&bad;</x>";
  const struct {
    const char* what;
    Reader reader;
    std::string head, tail, refusal;
  } cases[] = {
      {"drum map, root", ReadXmlDrumMap, "<Map>\n", "</Map>", "the root element is <Map>, not <DrumMap>"},
      {"drum map, INote", ReadXmlDrumMap,
       "<DrumMap><list name=\"Map\">\n<item><int name=\"INote\" value=\"200\"/></item>", "</list></DrumMap>",
       "XML line 2: an item whose INote is not a note number 0-127"},
      {"pitch list", ReadPitchList, "<Music.PitchNameList>\n<Music.PitchName pitch=\"x\"/>",
       "</Music.PitchNameList>", "XML line 2: a pitch whose pitch is not a note number 0-127"},
      {"drumset", ReadMuseScoreDrumset, "<museScore>\n<Drum pitch=\"128\"/>", "</museScore>",
       "XML line 2: a drum whose pitch is not a note number 0-127"},
      {"drumset, root", ReadMuseScoreDrumset, "<score>\n", "</score>",
       "the root element is <score>, not <museScore>"},
      {"name document", ReadMidiNameDocument,
       "<MIDINameDocument>\n<NoteNameList Name=\"a\"><Note Number=\"x\" Name=\"n\"/></NoteNameList>",
       "</MIDINameDocument>", "XML line 2: a note whose Number is not a note number 0-127"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DrumMapInput map;
    std::string reason;
    EXPECT_FALSE(c.reader(c.head + c.tail, ReadOptions(), map, reason));
    EXPECT_EQ(reason, c.refusal);
    EXPECT_FALSE(c.reader(c.head + kBrokenEnd + c.tail, ReadOptions(), map, reason));
    EXPECT_EQ(reason, "XML line 3: the entity '&bad;' is not read");
  }
}

// The kind of file comes from its content; the rule between kit text and
// REAPER note names is the one --help states.
TEST(InputDetection, FindsTheFormatByContent) {
  std::string binary(3230, '\0');
  binary.replace(0, 4, "D103");
  const struct {
    const char* what;
    std::string bytes;
    const char* format;  // null: refused
  } cases[] = {
      {"binary drum map", binary, "binary"},
      {"XML drum map", "<DrumMap>\r\n<string name=\"Name\" value=\"x\"/>", "xml"},
      {"MIDI name document",
       "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- c -->\n<!DOCTYPE x>\n<MIDINameDocument>", "midnam"},
      {"pitch list", "<?xml version=\"1.0\"?><Music.PitchNameList title=\"t\">", "pitchlist"},
      {"other XML", "<html><body/></html>", nullptr},
      {"NUL bytes", "Kick\n\0\n"s, nullptr},
      {"UTF-16", "\xFF\xFEK\0"s, nullptr},
      {"REAPER, comment first", "# My kit\n36 Kick\n", "reaper"},
      {"REAPER, comment only", "// nothing yet\n", "reaper"},
      {"REAPER without comment", "36\tKick\n38\tSnare\n", "reaper"},
      {"REAPER with CC lines", "CC1 Mod\n36 Kick\n", "reaper"},
      {"kit, names begin with numbers", "1 Kick\n2 Snare\n", "reaper"},
      {"REAPER without a header, a note twice", "36 Kick\n36 Kick again\n", "reaper"},
      {"kit, numbers above 127", "808 Kick\n909 Snare\n", "kit"},
      {"kit", "Kick\nSnare\n\nHat\n", "kit"},
      {"kit with commas", "Kick, dry\nSnare\n", "kit"},
      {"empty file", "", "kit"},
      {"CSV with header", "note,name\n36,Kick\n", "csv"},
      {"CSV of note names", "C1,Kick\nD1,Snare\n", "csv"},
      {"TSV of note names", "Note\tName\nC1\tKick\n", "csv"},
      {"semicolons", "36;Kick\n38;Snare\n", "csv"},
      // Mostly note lines, with an odd one: REAPER's, unless a table or
      // instrument definitions fit.
      {"REAPER with a header line", "[Drums]\n36 Kick\n38 Snare\n", "reaper"},
      {"REAPER with a note out of range", "36 Kick\n380 Snare\n40 Rim\n", "reaper"},
      {"kit with some numbered pads", "Kick\nSnare\n36 Tom\n", "kit"},
      {"kit, half its pads numbered", "Kick\n36 Tom\n", "kit"},
      {"TSV whose header is the odd line", "Note\tName\tColour\n36\tKick\tred\n38\tSnare\tblue\n", "csv"},
      {"instrument definitions spaced out",
       ".Note Names\n[Kit]\n36 = Kick\n38 = Snare\n40 = Rim\n42 = Hat\n44 = Pedal\n", "ins"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FormatRow* format = nullptr;
    std::string reason;
    const bool found = DetectInputFormat(c.bytes, 3, format, reason);
    EXPECT_EQ(found, c.format != nullptr) << reason;
    if (found && c.format != nullptr) EXPECT_STREQ(format->commandLineName, c.format);
    if (!found) EXPECT_FALSE(reason.empty());
  }
}

// REAPER's files as it and its users save them: space- or TAB-separated,
// several comment lines of both kinds, CC lines, CR LF.
TEST(ReaperNoteNamesReader, ReadsSavedFiles) {
  const std::string text =
      "// Drum kit for the MIDI editor\r\n"
      "# second comment\r\n"
      "\r\n"
      "36 Kick\r\n"
      "38\t\tSnare  Rim \r\n"
      "  42   Hat closed\r\n"
      "CC1 Mod wheel\r\n"
      "44\r\n";
  DrumMapInput map;
  std::string reason;
  ASSERT_TRUE(ReadReaperNoteNames(text, ReadOptions(), map, reason)) << reason;
  EXPECT_EQ(map.mapName, "Drum kit for the MIDI editor");
  EXPECT_EQ(NotesOf(map), (Notes{{36, "Kick"}, {38, "Snare  Rim"}, {42, "Hat closed"}}));

  for (const char* bad : {"128 Too high\n", "36 Kick\nKick\n", "99999999999 x\n"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ReadReaperNoteNames(bad, ReadOptions(), map, reason));
    EXPECT_NE(reason.find("line "), std::string::npos) << reason;
  }
}

// A note-name file with odd lines among its note lines (a header, typos) is
// read as REAPER's when most of its lines are note lines: each odd line is
// skipped with a warning, and the last warning says what was assumed and
// how to read the file as a kit. Fewer note lines refuse it, as before.
TEST(ReaperNoteNamesReader, SkipsOddLinesAmongNoteLines) {
  const std::string assumed =
      "lines that are not empty are note lines (number, blanks, name); if it is a kit, "
      "give --from kit";
  const struct {
    const char* what;
    std::string bytes;
    const char* format;  // found by content
    Notes some;          // some of the notes read
    int named;
    std::vector<std::string> warnings;
  } cases[] = {
      {"a section header before the notes",
       test::ReadBytes(test::SourcePath("tests/fixtures/reaper-section-header-line.txt")),
       "reaper",
       {{35, "Acoustic Bass Drum"}, {51, "Ride Cymbal 1"}},
       17,
       {"line 1: \"[Drums]\" is neither a comment, a note line nor a CC line; skipped",
        "read as REAPER note names, as 17 of its 18 " + assumed}},
      {"typos after comments, CR LF",
       test::ReadBytes(test::SourcePath("tests/fixtures/reaper-typos-after-comments.txt")),
       "reaper",
       {{36, "Kick In"}, {43, "Floor Tom"}, {53, "Ride Bell"}},
       12,
       {"line 8: \"40Snare Bottom\" is neither a comment, a note line nor a CC line; skipped",
        "line 12: \"Toms:\" is neither a comment, a note line nor a CC line; skipped",
        "line 16: \"149 Crash\" names a note that is not 0-127; skipped",
        "read as REAPER note names, as 12 of its 17 " + assumed}},
      {"an odd line quoted short",
       "36 Kick\n" + std::string(100, 'x') + "\n38 Snare\n40 Rim\n",
       "reaper",
       {{36, "Kick"}, {40, "Rim"}},
       3,
       {"line 2: \"" + std::string(40, 'x') +
            "...\" is neither a comment, a note line nor a CC line; skipped",
        "read as REAPER note names, as 3 of its 4 " + assumed}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReadResult read;
    std::string reason;
    ASSERT_TRUE(ReadMapBytes(c.bytes, InputSettings(), read, reason)) << reason;
    EXPECT_STREQ(read.format->commandLineName, c.format);
    for (const auto& [note, name] : c.some) EXPECT_EQ(read.map.notes[note].name, name) << note;
    int named = 0;
    for (const MapNote& note : read.map.notes) named += IsNamed(note) ? 1 : 0;
    EXPECT_EQ(named, c.named);
    EXPECT_EQ(read.warnings, c.warnings);
  }

  // Many odd lines: ten warnings, then a count.
  std::string many = "# Long\n";
  for (int i = 0; i < 30; ++i) many += "36 Kick\n38 Snare\n[odd]\n";
  DrumMapInput map;
  std::string reason;
  ASSERT_TRUE(ReadReaperNoteNames(many, ReadOptions(), map, reason)) << reason;
  ASSERT_EQ(map.warnings.size(), 12u);
  EXPECT_EQ(map.warnings[10], "... and 20 more lines skipped that are no note, comment or CC line");

  // Odd lines that are not few: the file is refused at the first.
  for (const auto& [bad, expected] : std::vector<std::pair<const char*, const char*>>{
           {"# Kit\nKick\n36 Snare\n",
            "line 2 is neither a comment (# or //), a note line (number, blanks, name) nor a CC line"},
           {"# Kit\n36 Kick\n200 Crash\n", "line 3: the note 200 is not a note number 0-127"}}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ReadReaperNoteNames(bad, ReadOptions(), map, reason));
    EXPECT_EQ(reason, expected);
  }
}

// Studio One's own form: a byte-order mark, CR LF, TAB indentation.
TEST(PitchListReader, ReadsSavedFiles) {
  const std::string text =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<Music.PitchNameList title=\"Studio Kit\">\r\n"
      "\t<Music.PitchName pitch=\"36\" name=\"Kick &amp; Sub\"/>\r\n"
      "\t<Music.PitchName pitch=\"38\" name=\"Caf\xC3\xA9\"/>\r\n"
      "\t<Music.PitchName pitch=\"40\" name=\"\"/>\r\n"
      "</Music.PitchNameList>\r\n";
  DrumMapInput map;
  std::string reason;
  ASSERT_TRUE(ReadPitchList(text, ReadOptions(), map, reason)) << reason;
  EXPECT_EQ(map.mapName, "Studio Kit");
  EXPECT_EQ(NotesOf(map), (Notes{{36, "Kick & Sub"}, {38, "Caf\xC3\xA9"}}));

  EXPECT_FALSE(
      ReadPitchList("<Music.PitchNameList><Music.PitchName pitch=\"200\" name=\"x\"/></Music.PitchNameList>",
                    ReadOptions(), map, reason));
  EXPECT_NE(reason.find("0-127"), std::string::npos) << reason;
}

const char kTwoModels[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<MIDINameDocument>\n"
    "  <MasterDeviceNames>\n"
    "    <Manufacturer>Maker</Manufacturer>\n"
    "    <Model>Synth</Model>\n"
    "    <NoteNameList Name=\"Synth notes\"><Note Number=\"60\" Name=\"Middle\"/></NoteNameList>\n"
    "  </MasterDeviceNames>\n"
    "  <MasterDeviceNames>\n"
    "    <Manufacturer>Maker</Manufacturer>\n"
    "    <Model>Drums A</Model>\n"
    "    <Model>Drums B</Model>\n"
    "    <CustomDeviceMode Name=\"Default\">\n"
    "      <ChannelNameSetAssignments>\n"
    "        <ChannelNameSetAssign Channel=\"1\" NameSet=\"Melodic\"/>\n"
    "        <ChannelNameSetAssign Channel=\"10\" NameSet=\"Drums\"/>\n"
    "      </ChannelNameSetAssignments>\n"
    "    </CustomDeviceMode>\n"
    "    <ChannelNameSet Name=\"Melodic\"><UsesNoteNameList Name=\"Other\"/></ChannelNameSet>\n"
    "    <ChannelNameSet Name=\"Drums\"><UsesNoteNameList Name=\"Kit\"/></ChannelNameSet>\n"
    "    <NoteNameList Name=\"Other\"><Note Number=\"1\" Name=\"Wrong\"/></NoteNameList>\n"
    "    <NoteNameList Name=\"Kit\">\n"
    "      <NoteGroup Name=\"Kicks\"><Note Number=\"36\" Name=\"Kick\"/></NoteGroup>\n"
    "      <Note Number=\"38\" Name=\"Snare\"/>\n"
    "    </NoteNameList>\n"
    "  </MasterDeviceNames>\n"
    "</MIDINameDocument>\n";

// The device is chosen by model (the first by default); its notes are the
// list its drum channel's name set uses.
TEST(MidiNameDocumentReader, ReadsTheModelAsked) {
  const struct {
    const char* model;
    const char* mapName;
    Notes notes;
  } cases[] = {
      {"", "Synth", {{60, "Middle"}}},
      {"Drums B", "Drums B", {{36, "Kick"}, {38, "Snare"}}},
      {"Drums A", "Drums A", {{36, "Kick"}, {38, "Snare"}}},
  };
  std::string reason;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    ReadOptions options;
    options.model = c.model;
    DrumMapInput map;
    ASSERT_TRUE(ReadMidiNameDocument(kTwoModels, options, map, reason)) << reason;
    EXPECT_EQ(map.mapName, c.mapName);
    EXPECT_EQ(NotesOf(map), c.notes);
  }
  ReadOptions missing;
  missing.model = "Piano";
  DrumMapInput map;
  EXPECT_FALSE(ReadMidiNameDocument(kTwoModels, missing, map, reason));
  EXPECT_EQ(reason, "no model 'Piano' in the document (models: Synth, Drums A, Drums B)");
}

// A drum map the sequencer saved: other elements around and between the
// ones read, attributes in any order, names with and without note names.
TEST(XmlDrumMapReader, ReadsTheMapAndItsItems) {
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<DrumMap>\n"
      "   <string name=\"Name\" value=\"GM Map\" wide=\"true\"/>\n"
      "   <list name=\"Quantize\" type=\"list\"><item><int name=\"Grid\" value=\"4\"/></item></list>\n"
      "   <list name=\"Map\" type=\"list\">\n"
      "      <item><int name=\"INote\" value=\"36\"/><int name=\"ONote\" value=\"36\"/>\n"
      "         <string name=\"Name\" value=\"[C1]Bass Drum\" wide=\"true\"/></item>\n"
      "      <item><string value=\"Snare\" name=\"Name\"/><int value=\"38\" name=\"INote\"/></item>\n"
      "      <item><int name=\"INote\" value=\"39\"/><string name=\"Name\" value=\"\"/></item>\n"
      "   </list>\n"
      "</DrumMap>\n";
  DrumMapInput map;
  std::string reason;
  ASSERT_TRUE(ReadXmlDrumMap(text, ReadOptions(), map, reason)) << reason;
  EXPECT_EQ(map.mapName, "GM Map");
  EXPECT_EQ(NotesOf(map), (Notes{{36, "[C1]Bass Drum"}, {38, "Snare"}}));

  EXPECT_FALSE(ReadXmlDrumMap(
      "<DrumMap><list name=\"Map\"><item><int name=\"INote\" value=\"-1\"/></item></list></DrumMap>",
      ReadOptions(), map, reason));
  EXPECT_NE(reason.find("INote"), std::string::npos) << reason;
}

TEST(BinaryDrumMapReader, ReadsTheNoteRecords) {
  const std::string golden = test::ReadBytes(test::SourcePath("tests/golden/acoustic.drm"));
  DrumMapInput map;
  std::string reason;
  ASSERT_TRUE(ReadBinaryDrumMap(golden, ReadOptions(), map, reason)) << reason;
  EXPECT_EQ(map.prefix, NotePrefix::kBare);
  ASSERT_FALSE(map.notes.empty());
  EXPECT_EQ(map.notes[0].note, 24);
  EXPECT_EQ(map.notes[0].name, "C0Kick Deep");  // 11 bytes, no filling

  // Cut short, too long, a note out of range.
  std::string badNote = golden;
  badNote[10 + 2] = static_cast<char>(200);
  for (const auto& bad : {golden.substr(0, 3229), golden + "x", badNote}) {
    EXPECT_FALSE(ReadBinaryDrumMap(bad, ReadOptions(), map, reason));
    EXPECT_FALSE(reason.empty());
  }
}

// Tables as spreadsheets save them.
TEST(NoteTableReader, ReadsRowsOfNoteAndName) {
  const struct {
    const char* what;
    std::string text;
    int octave;
    Notes notes;
  } cases[] = {
      {"header, numbers", "Note,Name\r\n36,Kick\r\n38,Snare\r\n", 3, {{36, "Kick"}, {38, "Snare"}}},
      {"quoted names",
       "36,\"Kick, dry\"\n38,\"The \"\"big\"\" one\"\n",
       3,
       {{36, "Kick, dry"}, {38, "The \"big\" one"}}},
      {"unquoted commas", "36,Kick, dry\n", 3, {{36, "Kick, dry"}}},
      {"note names, octave 3", "C0,Low\nC#1,Hi\nDb1,Same\n", 3, {{24, "Low"}, {37, "Hi"}, {37, "Same"}}},
      {"note names, octave 4", "C2\tKick\nD2\tSnare\n", 4, {{36, "Kick"}, {38, "Snare"}}},
      {"negative octave", "C-2;Lowest\n", 3, {{0, "Lowest"}}},
      {"TSV with BOM", "\xEF\xBB\xBFnote\tname\n36\tKick\n", 3, {{36, "Kick"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DrumMapInput map;
    std::string reason;
    ReadOptions options;
    options.octaveOfNote60 = c.octave;
    ASSERT_TRUE(ReadNoteTable(c.text, options, map, reason)) << reason;
    EXPECT_EQ(NotesOf(map), c.notes);
  }
  for (const char* bad :
       {"36,Kick\nKick,36\n", "36,Kick\n128,Too high\n", "36,Kick\n38,\"open\n", "G9,Kick\nG#9,Too high\n"}) {
    SCOPED_TRACE(bad);
    DrumMapInput map;
    std::string reason;
    EXPECT_FALSE(ReadNoteTable(bad, ReadOptions(), map, reason));
    EXPECT_NE(reason.find("line 2"), std::string::npos) << reason;
  }
}

// The reader keeps no row: it finds the columns from a bit a column and
// splits each row again from the text when it reads it. A quoted name
// before the note, a name joined to the end, a row narrower than the
// first, a header choosing between columns of notes, line numbers past
// blank lines and a line without the separator after an open quote all
// come out as when every field was kept.
TEST(NoteTableReader, SplitsRowsAgainWithTheSameColumnsAndLines) {
  const struct {
    const char* what;
    std::string text;
    Notes notes;
  } reads[] = {
      {"unquoted name before the note", "\"a \"\"b\"\"\",36\n\"Tom\",38\n", {{36, "a \"b\""}, {38, "Tom"}}},
      {"unquoted name joined to the end",
       "36,\"a \"\"b\"\"\",c\n38,Snare\n",
       {{36, "a \"b\", c"}, {38, "Snare"}}},
      {"the header's note column",
       "Value,Pitch,Name\n1,36,Kick\n2,38,Snare\n",
       {{36, "Kick"}, {38, "Snare"}}},
      {"a row narrower than the first", "Kick,36,37\nSnare,38\n", {{36, "Kick"}, {38, "Snare"}}},
      {"another separator in the name", "36;x,1\n38;y,2\n", {{36, "x,1"}, {38, "y,2"}}},
      {"three columns", "Kick;36;1\nSnare;38;2\nHat;42;3\n", {{36, "Kick"}, {38, "Snare"}, {42, "Hat"}}},
  };
  for (const auto& c : reads) {
    SCOPED_TRACE(c.what);
    DrumMapInput map;
    std::string reason;
    ASSERT_TRUE(ReadNoteTable(c.text, ReadOptions(), map, reason)) << reason;
    EXPECT_EQ(NotesOf(map), c.notes);
  }
  const struct {
    std::string text;
    const char* reason;
  } refusals[] = {
      {"Note,Name\n\n36,Kick\n\nKick,x\n",
       "line 5: a table of 3 rows and 2 columns (first row: Note, Name): no column holds a note (0-127 or a "
       "name "
       "such as C1 or D#2) in every row"},
      {"36,Kick\n\n38,\"open\n", "line 3: a quoted field is not closed"},
      {"36,Kick\n38,\"open\nno separator\n",
       "not a table: no separator (TAB, semicolon or comma) on every line"},
      {"1,2\n3,4\n",
       "a table of 2 rows and 2 columns (first row: 1, 2): notes in column 1 but no column of names"},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.text);
    DrumMapInput map;
    std::string reason;
    EXPECT_FALSE(ReadNoteTable(c.text, ReadOptions(), map, reason));
    EXPECT_EQ(reason, c.reason);
  }
  // Rows of one width are a table even without notes; an open quote in
  // the first row leaves no row to be one.
  for (const auto& [text, table] : {std::pair<const char*, bool>{"a,b\nc,d\n", true},
                                    {"a,b\nc,d,e\n", false},
                                    {"x,\"open\n", false},
                                    {"36,Kick\nx,\"open\n", true}}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(LooksLikeNoteTable(text, 3), table);
  }
}

// Every note keeps its number, notes outside the pads included; a note
// named twice is warned about, never dropped silently; a note name in front
// goes only when it is the note's own.
TEST(NotesToMap, KeepsEveryNoteWarnsAndRemovesOnlyTheNotesOwnName) {
  DrumMapInput input;
  input.prefix = NotePrefix::kBracketed;
  input.notes = {{24, "[C0]Kick"},  {25, "[C0]Not mine"},  {26, "  [D0] Spaced\t"}, {12, "[C-1]Low"},
                 {127, "High"},     {24, "Second kick"},   {27, "[D#0]"},           {28, "tab\there"},
                 {119, "[B7]Last"}, {29, "x\xEF\xBF\xBF"}, {0, "[C-2]Lowest"}};
  ReadOptions options;
  std::vector<std::string> warnings;
  const DrumMap map = NotesToMap(input, options, warnings);
  EXPECT_EQ(map.notes[24].name, "Kick");
  EXPECT_EQ(map.notes[25].name, "[C0]Not mine");
  EXPECT_EQ(map.notes[26].name, "Spaced");
  EXPECT_EQ(map.notes[27].name, "");
  EXPECT_EQ(map.notes[28].name, "tab here");
  EXPECT_EQ(map.notes[119].name, "Last");
  EXPECT_EQ(map.notes[29].name, "x\xEF\xBF\xBD");  // U+FFFF as the XML formats write it
  EXPECT_EQ(map.notes[12].name, "Low");
  EXPECT_EQ(map.notes[127].name, "High");
  EXPECT_EQ(map.notes[0].name, "Lowest");
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "note 24 is named twice: \"Kick\" is kept, \"Second kick\" is left out",
                      }));

  options.keepPrefixes = true;
  EXPECT_EQ(NotesToMap(input, options, warnings).notes[24].name, "[C0]Kick");
  // In another octave convention [C0] is note 36's name, not note 24's.
  options.keepPrefixes = false;
  options.octaveOfNote60 = 5;
  EXPECT_EQ(NotesToMap(input, options, warnings).notes[24].name, "[C0]Kick");
  DrumMapInput binary;
  binary.prefix = NotePrefix::kBare;
  binary.notes = {{24, "C0Kick"}, {25, "C0Kick"}, {26, "D0"}, {1, "C#-2Low"}};
  const DrumMap bare = NotesToMap(binary, ReadOptions(), warnings);
  EXPECT_EQ(bare.notes[24].name, "Kick");
  EXPECT_EQ(bare.notes[25].name, "C0Kick");
  EXPECT_EQ(bare.notes[26].name, "");
  EXPECT_EQ(bare.notes[1].name, "Low");
}

// Text a reader built lives as long as its input, moved or not, and only
// for the entries kept; the view forms of OneLineName and CutText give what
// the copying ones give, and views into the name itself where it stays.
TEST(DrumMapInput, KeepsBuiltNamesThroughMovesAndOnlyForKeptEntries) {
  DrumMapInput input;
  std::string built = "A name longer than any short string";
  input.AddBuilt({36, {}, {}, std::nullopt}, built);
  input.mapName = input.Keep(std::string(5000, 'k'));  // a block of its own
  for (int i = 0; i < kEntriesOfANote + 3; ++i)
    input.AddBuilt({38, {}, {}, std::nullopt}, "Snare " + std::to_string(i));
  built.assign(built.size(), 'x');
  const DrumMapInput moved = std::move(input);
  EXPECT_EQ(moved.notes[0].name, "A name longer than any short string");
  EXPECT_EQ(moved.mapName, std::string(5000, 'k'));
  EXPECT_EQ(moved.notes.size(), 1u + kEntriesOfANote);
  EXPECT_EQ(moved.notes.back().name, "Snare " + std::to_string(kEntriesOfANote - 1));
  EXPECT_EQ(moved.entriesLeftOut, 3u);

  for (const std::string name : {"Kick"s, "  Kick \t"s, "Kick\tdry"s, "\x01Kick\x7F"s, "x\xEF\xBF\xBF"s,
                                 "x\xEF\xBF\xBF\xFF"s, ""s, " \t "s}) {
    SCOPED_TRACE(name);
    std::string changed;
    const std::string_view view = OneLineName(name, changed);
    EXPECT_EQ(view, OneLineName(name));
    const bool inName = view.data() >= name.data() && view.data() < name.data() + name.size();
    const bool plain =
        std::none_of(name.begin(), name.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }) &&
        name.find("\xEF\xBF") == std::string::npos;
    if (!view.empty()) EXPECT_EQ(inName, plain);
  }
  for (const std::string text : {"Caf\xC3\xA9"s, "Caf\xE9!"s, "abc"s}) {
    for (std::size_t limit = 0; limit <= text.size(); ++limit) {
      EXPECT_EQ(CutTextView(text, limit), CutText(text, limit));
      EXPECT_EQ(CutTextView(text, limit).data(), text.data());
    }
  }
}

}  // namespace
