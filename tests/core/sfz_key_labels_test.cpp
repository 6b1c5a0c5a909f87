// SFZ key labels: the reader on real SFZ files and on small ones for each
// rule of the scan (where a value ends, defines, comments, headers), its
// refusals, the detection against every file of the repository, and the
// writer's bytes, replacements and round trip.
#include "readers/sfz_key_labels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "file_bytes.h"
#include "model/map_losses.h"
#include "model/notes_to_map.h"
#include "writers/sfz_key_labels.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using Notes = std::vector<std::pair<int, std::string>>;

Notes NotesOf(const DrumMapInput& map) {
  Notes notes;
  for (const InputNote& note : map.notes) notes.emplace_back(note.note, note.name);
  return notes;
}

// The names read are views into `bytes`, which must outlive `map`.
::testing::AssertionResult Read(const std::string& bytes, DrumMapInput& map) {
  std::string reason;
  if (!ReadSfzKeyLabels(bytes, ReadOptions(), map, reason))
    return ::testing::AssertionFailure() << "refused: " << reason;
  return ::testing::AssertionSuccess();
}

std::string Data(const std::string& name) {
  return test::ReadBytes(test::SourcePath("tests/data/sfz/" + name));
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The real files: the labels sfizz shows, at their keys and nothing else;
// what a file without labels holds, for the message that it names no key.
TEST(SfzRealFiles, ReadTheLabelsPlayersShow) {
  const struct {
    const char* file;
    Notes notes;
    std::vector<std::string> warnings;  // each found in the warnings, in this order
    const char* found;                  // null: not checked
  } cases[] = {
      {"labels-key-above-127.sfz",
       {{12, "Cymbals"}, {65, "Crash"}},
       {"line 6: label_key128: the key is not 0-127; skipped"},
       nullptr},
      {"labels-for-some-keys-only.sfz",
       {{64, "Low Conga"}, {63, "High Conga"}, {62, "Mute High Conga"}},
       {},
       nullptr},
      {"labels-in-blocks-same-name-twice.sfz",
       {{35, "Kick"},
        {36, "Kick"},
        {37, "Sidestick"},
        {38, "Snare"},
        {40, "Snare"},
        {42, "Hihat Closed"},
        {44, "Hihat Pedal"},
        {46, "Hihat Open"},
        {47, "Tom 1"},
        {45, "Tom 2"},
        {43, "Tom 3"},
        {41, "Tom 4"},
        {64, "Low Conga"},
        {63, "High Conga"},
        {62, "Mute High Conga"}},
       {},
       nullptr},
      {"define-include-kit-program.sfz",
       {},
       {"line 1: #include \"keymaps/keymap_basic.sfz\" is not followed; convert that file on its own",
        "line 77: #include \"mappings/mutecurves.sfz\" is not followed"},
       "no label_key opcode; 7 #include lines, not followed; 14 label_cc opcodes; 4 headers"},
      {"define-keymap.sfz", {}, {}, "no label_key opcode; 50 #define lines"},
      {"body-program.sfz",
       {},
       {"line 1: #include \"modules/body_keymap.sfz\" is not followed",
        "line 17: #include \"modules/body_mapped.sfz\" is not followed"},
       "no label_key opcode; 2 #include lines, not followed; 2 label_cc opcodes; 2 headers"},
      {"body-keymap-defines.sfz", {}, {}, "no label_key opcode; 26 #define lines"},
      {"body-groups-key-from-define.sfz",
       {},
       {"line 3: #include \"mappings/body_heel_l.sfz\" is not followed",
        "... and 16 more #include lines not followed"},
       "no label_key opcode; 26 #include lines, not followed; 26 headers"},
      {"sw-label-one-line-headers.sfz", {}, {}, "no label_key opcode; 4 headers"},
      {"define-in-label-cc-number.sfz", {}, {}, "no label_key opcode; 5 #define lines; 8 label_cc opcodes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string bytes = Data(c.file);  // the names are views into it
    DrumMapInput map;
    ASSERT_TRUE(Read(bytes, map));
    EXPECT_EQ(NotesOf(map), c.notes);
    EXPECT_EQ(map.prefix, NotePrefix::kBracketed);
    // A web address on the first line says where the file comes from: no
    // title.
    EXPECT_EQ(map.mapName, "");
    const std::string warnings = Joined(map.warnings);
    std::size_t at = 0;
    for (const std::string& warning : c.warnings) {
      at = warnings.find(warning, at);
      EXPECT_NE(at, std::string::npos) << warning << "\nin\n" << warnings;
    }
    if (c.warnings.empty()) EXPECT_EQ(warnings, "");
    if (c.found != nullptr) EXPECT_EQ(map.source.found, c.found);
  }
  // The same name on two keys names both; a key named twice keeps its first
  // name, in the core.
  const std::string twice = Data("labels-in-blocks-same-name-twice.sfz") + "<control>\nlabel_key35=Other\n";
  DrumMapInput map;
  ASSERT_TRUE(Read(twice, map));
  std::vector<std::string> warnings;
  const DrumMap drums = NotesToMap(map, ReadOptions(), warnings);
  EXPECT_EQ(drums.notes[35].name, "Kick");
  EXPECT_EQ(drums.notes[36].name, "Kick");
  EXPECT_EQ(warnings.size(), 1u) << Joined(warnings);
}

// Whatever SFZ file is added to tests/data/sfz reads, and is found by its
// content.
TEST(SfzRealFiles, EveryFileReadsAndIsFound) {
  for (const auto& entry : fs::directory_iterator(test::SourcePath("tests/data/sfz"))) {
    SCOPED_TRACE(entry.path().string());
    const std::string bytes = test::ReadBytes(entry.path().string());
    DrumMapInput map;
    EXPECT_TRUE(Read(bytes, map));
    EXPECT_TRUE(LooksLikeSfz(bytes, 3));
  }
}

// Where a value ends, as players end it; what counts as a key label.
TEST(SfzKeyLabels, ValuesEndWherePlayersEndThem) {
  const struct {
    const char* what;
    std::string text;
    Notes notes;
  } cases[] = {
      {"one label", "label_key36=Kick", {{36, "Kick"}}},
      {"under <control>", "<control>\nlabel_key36=Kick\n", {{36, "Kick"}}},
      {"blanks inside kept, at the ends trimmed", "label_key36= \t Bass  Drum \t\n", {{36, "Bass  Drum"}}},
      {"the next opcode on the line",
       "label_key36=Kick Drum label_key38=Snare\tlabel_cc7=Volume",
       {{36, "Kick Drum"}, {38, "Snare"}}},
      {"a define in the next opcode's name", "label_key36=Kick set_cc$X=1", {{36, "Kick"}}},
      {"an '=' without a word before it", "label_key36=Kick =Sub", {{36, "Kick =Sub"}}},
      {"an '=' in a word", "label_key36=Kick=Sub", {{36, "Kick=Sub"}}},
      {"a header straight after", "label_key36=Kick<global>", {{36, "Kick"}}},
      {"a header after blanks", "label_key36=Kick <region> sample=a.wav", {{36, "Kick"}}},
      {"a line comment", "label_key36=Kick // the big one\n", {{36, "Kick"}}},
      {"a line comment without blanks", "label_key36=Kick//x", {{36, "Kick"}}},
      {"a block comment, then more",
       "label_key36=Kick/* a\ncomment */label_key38=Snare",
       {{36, "Kick"}, {38, "Snare"}}},
      {"one slash is text", "label_key36=AC/DC * 2", {{36, "AC/DC * 2"}}},
      {"a directive after blanks", "label_key36=Kick #include \"a.sfz\"", {{36, "Kick"}}},
      {"a '#' word that is no directive", "label_key36=Kick #defined", {{36, "Kick #defined"}}},
      {"'>' is text", "label_key36=Kick > Snare", {{36, "Kick > Snare"}}},
      {"CR LF", "label_key36=Kick\r\nlabel_key38=Snare\r\n", {{36, "Kick"}, {38, "Snare"}}},
      {"CR alone", "label_key36=Kick\rlabel_key38=Snare\r", {{36, "Kick"}, {38, "Snare"}}},
      {"a byte-order mark", "\xEF\xBB\xBFlabel_key36=Kick", {{36, "Kick"}}},
      {"8-bit bytes kept as they are", "label_key36=Caf\xE9 \xC3\xA9", {{36, "Caf\xE9 \xC3\xA9"}}},
      {"an empty value names nothing", "label_key36=\nlabel_key37=  // x\nlabel_key38=<group>", {}},
      {"keys 0 and 127, a leading zero",
       "label_key0=Low label_key127=High label_key036=Kick",
       {{0, "Low"}, {127, "High"}, {36, "Kick"}}},
      {"a key named twice: both entries for the core",
       "label_key36=A\nlabel_key36=B",
       {{36, "A"}, {36, "B"}}},
      {"other labels name no key",
       "<control> label_cc7=Volume label_output1=Main\n<region> sw_label=Sine key=c4 lokey=36",
       {}},
      {"a second <control>", "<group>\n<control>\nlabel_key36=Kick", {{36, "Kick"}}},
      {"a line that is no opcode is skipped", "Kick\nlabel_key36=Kick", {{36, "Kick"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DrumMapInput map;
    ASSERT_TRUE(Read(c.text, map));
    EXPECT_EQ(NotesOf(map), c.notes);
  }
}

// #define $NAME value is substituted in the key and the value after it,
// the shortest defined name first, as players do.
TEST(SfzKeyLabels, DefinesAreSubstituted) {
  const struct {
    const char* what;
    std::string text;
    Notes notes;
    const char* warning;  // the one warning; null: none
  } cases[] = {
      {"in the key", "#define $KICK 36\nlabel_key$KICK=Kick", {{36, "Kick"}}, nullptr},
      {"in the value",
       "#define $K 36\n#define $NAME Bass\nlabel_key$K=$NAME Drum",
       {{36, "Bass Drum"}},
       nullptr},
      {"a define naming a define", "#define $A 3\n#define $B $A6\nlabel_key$B=Kick", {{36, "Kick"}}, nullptr},
      {"the last definition counts",
       "#define $K 36\n#define $K 38\nlabel_key$K=Kick",
       {{38, "Kick"}},
       nullptr},
      {"the value is one word", "#define $K 36 // GM kick\nlabel_key$K=Kick", {{36, "Kick"}}, nullptr},
      {"the rest of a define's line is read", "#define $K 36 label_key$K=Kick", {{36, "Kick"}}, nullptr},
      {"the shortest defined name",
       "#define $K 3\n#define $KICK 36\nlabel_key$KICK=Kick",
       {},
       "line 3: label_key3ICK: the key is not 0-127; skipped"},
      {"used before it is defined",
       "label_key$K=Kick\n#define $K 36",
       {},
       "line 1: label_key$K: the key is not 0-127; skipped"},
      {"undefined in a value: left as it is", "label_key36=$UNDEF $", {{36, "$UNDEF $"}}, nullptr},
      {"a define naming itself stops",
       "#define $A x$A\nlabel_key36=$A",
       {{36, std::string(16, 'x') + "x$A"}},
       nullptr},
      {"a #define without a name",
       "#define K 36\nlabel_key36=Kick",
       {{36, "Kick"}},
       "line 1: a #define without a $NAME; the rest of the line is not read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DrumMapInput map;
    ASSERT_TRUE(Read(c.text, map));
    EXPECT_EQ(NotesOf(map), c.notes);
    EXPECT_EQ(Joined(map.warnings), c.warning != nullptr ? c.warning + "\n"s : "");
  }
}

// Labels count in <control> and before the first header; elsewhere, keys
// out of range and #include lines are warned of, a line each, named by
// their line; many of a kind end in one line with how many more.
TEST(SfzKeyLabels, WarnsOfWhatItSkips) {
  const struct {
    const char* what;
    std::string text;
    Notes notes;
    std::vector<std::string> warnings;
  } cases[] = {
      {"under another header",
       "label_key35=Before\n<control>\nlabel_key36=Kick\n<global>\nlabel_key38=Snare\n<group> label_key40=X",
       {{35, "Before"}, {36, "Kick"}},
       {"line 5: label_key38 under <global> is no key label (only under <control>); skipped",
        "line 6: label_key40 under <group> is no key label (only under <control>); skipped"}},
      {"keys out of range",
       "label_key128=A\nlabel_key-1=B\nlabel_key=C\nlabel_key1000=D",
       {},
       {"line 1: label_key128: the key is not 0-127; skipped",
        "line 2: text that is no header, opcode or comment; the rest of the line is not read",
        "line 3: label_key: the key is not 0-127; skipped",
        "line 4: label_key1000: the key is not 0-127; skipped"}},
      {"an #include",
       "#include \"keymap.sfz\"\n<control>\n#include \"labels.sfz\" label_key36=Kick",
       {{36, "Kick"}},
       {"line 1: #include \"keymap.sfz\" is not followed; convert that file on its own",
        "line 3: #include \"labels.sfz\" is not followed; convert that file on its own"}},
      {"lines not read",
       "#title\n<not a header>\n#include keymap.sfz\nKick Drum\n=36",
       {},
       {"line 1: a # line that is neither #define nor #include; the rest of the line is not read",
        "line 2: a header whose name is no word; the rest of the line is not read",
        "line 3: an #include without a \"file\"; the rest of the line is not read",
        "line 4: text that is no header, opcode or comment; the rest of the line is not read",
        "line 5: text that is no header, opcode or comment; the rest of the line is not read"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DrumMapInput map;
    ASSERT_TRUE(Read(c.text, map));
    EXPECT_EQ(NotesOf(map), c.notes);
    EXPECT_EQ(map.warnings, c.warnings);
  }
  std::string many = "<group>\n";
  for (int i = 0; i < 25; ++i) many += "label_key36=Kick #include \"x.sfz\"\n";
  DrumMapInput map;
  ASSERT_TRUE(Read(many, map));
  ASSERT_EQ(map.warnings.size(), 2 * kWarningsOfAKind + 2) << Joined(map.warnings);
  EXPECT_EQ(map.warnings[2 * kWarningsOfAKind], "... and 15 more #include lines not followed");
  EXPECT_EQ(map.warnings[2 * kWarningsOfAKind + 1],
            "... and 15 more label_key opcodes outside <control> skipped");
  EXPECT_EQ(map.source.found,
            "25 label_key opcodes naming no key; 25 #include lines, not followed; 1 header");
}

// The map's name: a // comment on the first line that is not empty.
TEST(SfzKeyLabels, TitleFromTheFirstLinesComment) {
  const struct {
    std::string text;
    const char* title;
  } cases[] = {
      {"// Acoustic Kit\n<control>\nlabel_key36=Kick", "Acoustic Kit"},
      {"\xEF\xBB\xBF\r\n  \r\n\t//Studio Kit  \r\n", "Studio Kit"},
      {"/// Kit", "/ Kit"},
      {"<control>\n// Kit\n", ""},
      {"/* Kit */\n", ""},
      {"// ------------\n// Kit\n", ""},
      {"// https://example.org/kits/acoustic\n", ""},
      {"// Kit from https://example.org/\n", "Kit from https://example.org/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    DrumMapInput map;
    ASSERT_TRUE(Read(c.text, map));
    EXPECT_EQ(map.mapName, c.title);
  }
}

// Defines $A00 to $A<levels>, each twice the one before, $A00 8 bytes.
// (Two digits: the shortest defined name counts, and $A1 would be found in
// $A11.)
std::string Doubling(int levels) {
  auto name = [](int level) { return "$A" + std::string(level < 10 ? "0" : "") + std::to_string(level); };
  std::string text = "#define $A00 xxxxxxxx\n";
  for (int i = 1; i <= levels; ++i) text += "#define " + name(i) + " " + name(i - 1) + name(i - 1) + "\n";
  return text;
}

// Refusals name the line; hostile defines cost bounded time and memory.
TEST(SfzKeyLabels, RefusesWithTheLine) {
  std::string manyOpcodes = Doubling(12);  // $A12: 32 KB
  for (int i = 0; i < 600; ++i) manyOpcodes += "label_key36=$A12\n";
  const struct {
    const char* what;
    std::string text;
    const char* reason;
  } cases[] = {
      {"a NUL byte", "label_key36=Kick\n\nlabel_key38=Sn\0are"s,
       "line 3 holds a NUL byte (is it a text file?)"},
      {"a NUL byte, CR LF", "a=1\r\n\0"s, "line 2 holds a NUL byte"},
      {"an open block comment", "label_key36=Kick\n\n/* open\n\n", "line 3: a /* comment is not closed"},
      {"an open block comment, CR LF", "/* a\r\nb */\r\n/*\r\n", "line 3: a /* comment is not closed"},
      {"an open header", "<control>\nlabel_key36=Kick\n<group\n>",
       "line 3: a header '<' is not closed by '>' on its line"},
      {"a '<' in a value starts a header", "label_key36=a<b\n", "line 1: a header '<' is not closed"},
      {"an open header at the end", "<", "line 1: a header '<' is not closed"},
      {"a define doubling 20 times", Doubling(20) + "label_key36=$A20\n",
       "line 22: the #define substitutions make an opcode longer than 64 KB"},
      {"a define doubling in the key", Doubling(20) + "label_key$A20=Kick\n",
       "line 22: the #define substitutions make an opcode longer than 64 KB"},
      {"many opcodes of 32 KB each", manyOpcodes,
       "the #define substitutions of the file make more than 16 MB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DrumMapInput map;
    std::string reason;
    EXPECT_FALSE(ReadSfzKeyLabels(c.text, ReadOptions(), map, reason));
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_EQ(reason.find('\n'), std::string::npos);
  }
  // 100 uses of a define of 500 empty defines: substituted, not refused.
  DrumMapInput map;
  std::string uses = "#define $E\n#define $F ";
  for (int i = 0; i < 500; ++i) uses += "$E";
  uses += "\n";
  for (int i = 0; i < 100; ++i) uses += "label_key36=a$F\n";
  EXPECT_TRUE(Read(uses, map));
  ASSERT_FALSE(map.notes.empty());
  EXPECT_EQ(map.notes[0].name, "a");
}

// Tried before every other format: true for SFZ, false for every other
// file of the repository and for the shapes of the other text formats.
TEST(SfzDetection, LooksLikeSfzOnlyForSfz) {
  const struct {
    std::string text;
    bool sfz;
  } cases[] = {
      {"<control>\nlabel_key36=Kick", true},
      {"\xEF\xBB\xBF\r\n<region> sample=a.wav", true},
      {"// made by hand\n/* several\nlines */\n\n  <group> key=36", true},
      {"label_key36=Kick", true},
      {"label_cc$CC_RELEASE=Amp Release", true},
      {"#define $KICK 36\n#include \"x.sfz\" // keys\n", true},
      {"#define $KICK 36\n<global>", true},
      {"<curve>", true},
      {"", false},
      {"\n  \n", false},
      {"// only a comment\n", false},
      {"# Acoustic Kit\n36 Kick\n", false},
      {"#Acoustic Kit\n", false},
      {"# define $K 1\n", false},
      {"#define K 1\n", false},
      {"#define$K 1\n", false},
      {"#include keymap.sfz\n", false},
      {"#defined $K 1\n", false},
      {"36 Kick\n", false},
      {"<?xml version=\"1.0\"?>\n<DrumMap/>", false},
      {"<DrumMap>", false},
      {"<MIDINameDocument>", false},
      {"<museScore version=\"4.20\">", false},
      {"<!DOCTYPE MIDINameDocument>", false},
      {"<control", false},
      {"<Control>", false},
      {"/* open\n<control>", false},
      {"; Cakewalk\n[Drums]\n", false},
      {"[Drums]\n36=Kick\n", false},
      {"note,name\n36,Kick\n", false},
      {"VOICE;NOTE\nKick;36\n", false},
      {"Kick\nSnare\n", false},
      {"kick\n", false},
      {"Label_key36=Kick", false},
      {"36=Kick", false},
      {"sample = a.wav", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LooksLikeSfz(c.text, 3), c.sfz);
  }
  const std::string sfzFolder = fs::path(test::SourcePath("tests/data/sfz")).lexically_normal().string();
  int files = 0;
  for (const char* folder : {"tests/data", "tests/fixtures", "tests/golden", "examples/kits"}) {
    for (const auto& entry : fs::recursive_directory_iterator(test::SourcePath(folder))) {
      if (!entry.is_regular_file()) continue;
      const fs::path path = entry.path().lexically_normal();
      SCOPED_TRACE(path.string());
      ++files;
      EXPECT_EQ(LooksLikeSfz(test::ReadBytes(path.string()), 3),
                path.parent_path().string() == sfzFolder || path.extension() == ".sfz");
    }
  }
  EXPECT_GT(files, 30);
}

DrumMap Map(const std::string& name, const Notes& notes) {
  DrumMap map;
  map.name = name;
  map.namesToUtf8 = &Utf8AsIs;
  map.nameToUtf8 = &Utf8AsIs;
  for (const auto& [note, text] : notes) map.notes[static_cast<std::size_t>(note)].name = text;
  return map;
}

TEST(SfzWriter, WritesTheFragment) {
  const DrumMap map = Map("Acoustic Kit", {{38, "Snare"}, {36, "Kick"}, {42, "  "}});
  EXPECT_EQ(WriteSfzKeyLabels(map, WriteOptions()),
            "// Acoustic Kit\n"
            "// Key labels for SFZ players: #include this file in a kit's .sfz\n"
            "<control>\n"
            "label_key36=[C1]Kick\n"
            "label_key38=[D1]Snare\n");
  EXPECT_TRUE(SfzKeyLabelLosses(map, WriteOptions()).empty());
  WriteOptions options;
  options.addNoteNames = false;
  options.octaveOfNote60 = 4;
  options.outputStem = "studio kit";
  EXPECT_EQ(WriteSfzKeyLabels(Map("", {{0, "Low"}, {127, "High"}}), options),
            "// studio kit\n"
            "// Key labels for SFZ players: #include this file in a kit's .sfz\n"
            "<control>\n"
            "label_key0=Low\n"
            "label_key127=High\n");
  // A map that names nothing: the header alone, read back without names.
  const std::string empty = WriteSfzKeyLabels(Map("", {}), WriteOptions());
  EXPECT_EQ(empty,
            "// Untitled\n// Key labels for SFZ players: #include this file in a kit's .sfz\n<control>\n");
  DrumMapInput read;
  ASSERT_TRUE(Read(empty, read));
  EXPECT_TRUE(read.notes.empty());
  EXPECT_EQ(read.mapName, "Untitled");
  EXPECT_TRUE(LooksLikeSfz(empty, 3));
}

// The characters that would end or change a value become '_', only where
// they would; each name so changed counts in the one loss line; read back,
// the name read is the name written.
TEST(SfzWriter, ReplacesWhatAValueCannotHold) {
  const struct {
    const char* name;
    const char* written;
  } cases[] = {
      {"Kick <Sub>", "Kick _Sub>"},
      {"$KICK", "_KICK"},
      {"AC/DC", "AC/DC"},
      {"Hat // open", "Hat _/ open"},
      {"Hat ///", "Hat __/"},
      {"Ride /* bell */", "Ride _* bell */"},
      {"Tom x=1", "Tom x_1"},
      {"Tom \tx9_=1", "Tom \tx9__1"},
      {"Tom $x=1", "Tom _x_1"},
      {"Kick=Sub", "Kick=Sub"},
      {"Kick =Sub", "Kick =Sub"},
      {"Kick - =Sub", "Kick - =Sub"},
      {"Snare #include", "Snare _include"},
      {"Snare #define x", "Snare _define x"},
      {"Snare #included", "Snare #included"},
      {"Snare#define", "Snare#define"},
      {"Line\nbreak\r", "Line break"},
      {"Tab\tinside", "Tab\tinside"},
      {"Caf\xC3\xA9 <3", "Caf\xC3\xA9 _3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DrumMap map = Map("Kit", {{36, c.name}});
    WriteOptions options;
    options.addNoteNames = false;
    const std::string bytes = WriteSfzKeyLabels(map, options);
    EXPECT_EQ(bytes.substr(bytes.find("<control>\n") + 10), "label_key36=" + std::string(c.written) + "\n");
    const bool replaced = std::string(c.name) != c.written;
    EXPECT_EQ(SfzKeyLabelLosses(map, options),
              replaced ? std::vector<std::string>{ReplacedCharactersLoss(1)} : std::vector<std::string>{});
    DrumMapInput read;
    ASSERT_TRUE(Read(bytes, read));
    EXPECT_EQ(NotesOf(read), (Notes{{36, c.written}}));
    EXPECT_TRUE(read.warnings.empty()) << Joined(read.warnings);
  }
  const DrumMap map = Map("Kit", {{36, "a<b"}, {37, "plain"}, {38, "$x"}});
  EXPECT_EQ(SfzKeyLabelLosses(map, WriteOptions()), std::vector<std::string>{ReplacedCharactersLoss(2)});
}

// Every note 0-127 named with what ends values, comments and headers: read
// back, each key holds the name written on its line, and the title.
TEST(SfzWriter, WriteThenReadGivesEveryName) {
  const char* const pieces[] = {"<",  "$",  "//",    "/*", " x=",          " #define",           "=",
                                "/",  "*/", ">",     "#",  " label_key1=", "<control>",          "\xC3\xA9",
                                "\t", " ",  "$NAME", "\\", "\"",           " #include \"a.sfz\""};
  Notes notes;
  for (int note = 0; note < kNoteCount; ++note) {
    std::string name = "n" + std::to_string(note);
    for (int k = 0; k < 3; ++k) name += pieces[(note * 7 + k * 3) % std::size(pieces)];
    notes.emplace_back(note, name + "end");
  }
  for (const bool addNoteNames : {true, false}) {
    SCOPED_TRACE(addNoteNames);
    WriteOptions options;
    options.addNoteNames = addNoteNames;
    const DrumMap map = Map("Kit <one> // $two /* three", notes);
    const std::string bytes = WriteSfzKeyLabels(map, options);
    EXPECT_TRUE(LooksLikeSfz(bytes, 3));
    DrumMapInput read;
    ASSERT_TRUE(Read(bytes, read));
    EXPECT_EQ(read.mapName, "Kit <one> // $two /* three");
    EXPECT_TRUE(read.warnings.empty()) << Joined(read.warnings);
    // Each line label_keyN=value: the value as written is the name read.
    Notes written;
    std::size_t at = bytes.find("<control>\n") + 10;
    while (at < bytes.size()) {
      const std::size_t end = bytes.find('\n', at);
      const std::string line = bytes.substr(at, end - at);
      const std::size_t equals = line.find('=');
      written.emplace_back(std::stoi(line.substr(9, equals - 9)), line.substr(equals + 1));
      at = end + 1;
    }
    ASSERT_EQ(written.size(), static_cast<std::size_t>(kNoteCount));
    EXPECT_EQ(NotesOf(read), written);
    // Through the core, the note-name prefixes go again.
    std::vector<std::string> warnings;
    const DrumMap back = NotesToMap(read, ReadOptions(), warnings);
    for (int note = 0; note < kNoteCount; ++note) {
      std::string expected = written[static_cast<std::size_t>(note)].second;
      if (addNoteNames) expected = expected.substr(expected.find(']') + 1);
      for (char& c : expected) c = c == '\t' ? ' ' : c;  // the core makes TABs spaces
      EXPECT_EQ(back.notes[static_cast<std::size_t>(note)].name, expected) << note;
    }
    std::size_t replaced = 0;
    for (int note = 0; note < kNoteCount; ++note)
      replaced += written[static_cast<std::size_t>(note)].second.find(
                      notes[static_cast<std::size_t>(note)].second) == std::string::npos
                      ? 1
                      : 0;
    EXPECT_EQ(SfzKeyLabelLosses(map, options), std::vector<std::string>{ReplacedCharactersLoss(replaced)});
  }
}

}  // namespace
