#include "round_trip.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "codec/lines.h"
#include "codec/musescore_heads.h"
#include "codec/utf8_conversion.h"
#include "model/drum_map_order.h"
#include "model/name_text.h"
#include "writers/note_list.h"
#include "writers/sfz_key_labels.h"

namespace {

// F5, on MuseScore's top staff line (line 0), where the drumset writes a
// drum that has no staff line of its own.
constexpr int kNoteOnTheTopLine = 77;
constexpr int kLastMuseScoreVoice = 3;

DrumMap ReadBack(const std::string& bytes, const FormatRow& format) {
  ReadResult read;
  std::string reason;
  if (!ReadMapBytes(bytes, InputSettings(), read, reason))
    Fail("what was written does not read back:", reason);
  if (read.format != &format) Fail("what was written is found as", read.format->commandLineName);
  if (!read.warnings.empty()) Fail("what was written reads with a warning:", read.warnings[0]);
  return read.map;
}

std::string NameText(const DrumMap& map, int note) { return map.namesToUtf8(map.notes[note].name); }

// UTF-8 text cut to at most `limit` bytes before a character, without a
// blank the cut leaves at the end: 8-bit names grow in UTF-8, and a name
// holds 254 bytes, a map name 55.
std::string Fit(const std::string& text, std::size_t limit) { return OneLineName(CutText(text, limit)); }

// The first note whose names differ, for the report.
std::string Difference(int note, const std::string& a, const std::string& b) {
  return "note " + std::to_string(note) + ": '" + a + "' (" + std::to_string(a.size()) + " bytes) and '" + b +
         "' (" + std::to_string(b.size()) + " bytes)";
}

// UTF-8 text as instrument definitions give it back: Windows-1252, where
// ';' begins a comment; ';' becomes ',', a line break (a kit's name may
// hold a CR) a blank, and a character the code page lacks '?'.
std::string InCodePage(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t length = Utf8CharacterLength(utf8, i);
    if (length == 0) {
      out += '?';
      ++i;
      continue;
    }
    std::uint32_t c = static_cast<unsigned char>(utf8[i]);
    if (length > 1) {
      c &= 0x7Fu >> length;
      for (std::size_t k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
    }
    char byte;
    if (c == ';')
      out += ',';
    else if (c == '\r' || c == '\n')
      out += ' ';
    else if (Windows1252Byte(c, byte))
      out.append(utf8, i, length);
    else
      out += '?';
    i += length;
  }
  return out;
}

// "http://example.com": a title that SFZ files give to say where they come
// from, which names no map.
bool IsWebAddress(const std::string& title) {
  return (title.rfind("http://", 0) == 0 || title.rfind("https://", 0) == 0) &&
         title.find_first_of(" \t") == std::string::npos;
}

// A name (UTF-8) as `format` gives it back, once written: 8-bit names grow
// in UTF-8 and are cut again when read back.
std::string ExpectedName(const std::string& name, const FormatRow& format) {
  const std::string text = NoteNameText(name);
  switch (format.format) {
    case DrumMapFormat::kInstrumentDefinitions:
      return Fit(InCodePage(text), kNameMaxBytes);
    case DrumMapFormat::kSfzKeyLabels:
      return Fit(SfzLabelValue(text), kNameMaxBytes);
    default:
      return Fit(text, kNameMaxBytes);
  }
}

// The map's name as `format` gives it back: the title the writers share,
// where the format holds one.
std::string ExpectedMapName(const DrumMap& map, const FormatRow& format) {
  const std::string nameRead = OneLineName(map.nameToUtf8(map.name));
  if (format.format == DrumMapFormat::kXml) return nameRead;
  if (format.mapNameFrom == nullptr) return std::string();
  const std::string title = nameRead.empty() ? "Untitled" : NoteNameText(nameRead);
  switch (format.format) {
    case DrumMapFormat::kInstrumentDefinitions:
      return Fit(InCodePage(title), kMapNameMaxBytes);
    // Their readers take no comment without a letter or digit for a title,
    // nor, in SFZ files, a web address.
    case DrumMapFormat::kReaperNoteNames:
      return IsGenericTitle(title) ? std::string() : Fit(title, kMapNameMaxBytes);
    case DrumMapFormat::kSfzKeyLabels:
      return IsGenericTitle(title) || IsWebAddress(title) ? std::string() : Fit(title, kMapNameMaxBytes);
    default:
      return Fit(title, kMapNameMaxBytes);
  }
}

bool HasControl(const std::string& text, bool tabAndLineBreaksToo) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 &&
        (tabAndLineBreaksToo || (c != '\t' && c != '\n' && c != '\r')))
      return true;
  return false;
}

bool HasXmlNonCharacter(const std::string& text) {
  return text.find("\xEF\xBF\xBE") != std::string::npos || text.find("\xEF\xBF\xBF") != std::string::npos;
}

// Whether a note-name format writes `utf8` otherwise than it is, blanks at
// its ends aside: the C1 controls, which become U+FFFD, and what `format`
// replaces in the text.
bool WrittenOtherwise(const std::string& utf8, const FormatRow& format, bool title) {
  const std::string text = NoteNameText(utf8);
  if (text != TrimBlanks(utf8)) return true;
  switch (format.format) {
    case DrumMapFormat::kReaperNoteNames:
    case DrumMapFormat::kTable:
      return HasControl(text, true);
    case DrumMapFormat::kSfzKeyLabels:
      return title ? HasControl(text, true) : SfzLabelValue(text) != text;
    default:  // the XML formats
      return HasControl(text, false) || HasXmlNonCharacter(text);
  }
}

// How many names (and the title where the format has one and it is the
// map's name) a format writes with characters replaced, as its loss line
// counts them; -1 for the binary map, which replaces none.
int ReplacedNames(const DrumMap& map, const FormatRow& format) {
  int replaced = 0;
  const WriteOptions options;
  if (format.format == DrumMapFormat::kBinary) return -1;
  if (format.format == DrumMapFormat::kInstrumentDefinitions) {
    const std::string title = NoteNamesTitle(map, options);
    replaced += InCodePage(title) != title ? 1 : 0;
    for (const NamedNote& note : NamedNotes(map, options))
      replaced += InCodePage(note.name) != note.name ? 1 : 0;
    return replaced;
  }
  if (format.format == DrumMapFormat::kXml) {
    const bool utf8 = map.namesToUtf8 == &Utf8AsIs;
    const auto otherwise = [utf8](const std::string& text) {
      return HasControl(text, false) || (utf8 && IsValidUtf8(text) && HasXmlNonCharacter(text));
    };
    replaced += otherwise(map.name) ? 1 : 0;
    for (const MapNote& note : map.notes) replaced += otherwise(note.name) ? 1 : 0;
    return replaced;
  }
  for (const MapNote& note : map.notes) {
    if (!IsNamed(note) || NoteNameText(map.namesToUtf8(note.name)).empty()) continue;
    replaced += WrittenOtherwise(map.namesToUtf8(note.name), format, false) ? 1 : 0;
  }
  const std::string title = NoteNamesTitle(map, options);
  const std::string mapName = map.nameToUtf8(map.name);
  if (format.mapNameFrom != nullptr && !map.name.empty() && title == NoteNameText(mapName))
    replaced += WrittenOtherwise(mapName, format, true) ? 1 : 0;
  return replaced;
}

// The settings of a MuseScore drumset that writing drops, by kind.
struct Dropped {
  int displayNotes = 0;
  int heads = 0;
  int voices = 0;
  int unnamed = 0;  // notes with settings but no name: no drum is written
};

bool IsWhiteKey(int note) {
  static const bool kWhite[12] = {true,  false, true,  false, true,  true,
                                  false, true,  false, true,  false, true};
  return note >= 0 && note < kNoteCount && kWhite[note % 12];
}

// `map` as `format` holds it: a MuseScore drumset keeps the settings of
// named notes only, a display note only on a white key off the top line,
// heads 0-16 and voices 0-3, and counts what it drops.
DrumMap Kept(const DrumMap& map, const FormatRow& format, Dropped& dropped) {
  DrumMap kept = map;
  if (format.format != DrumMapFormat::kMuseScoreDrumset) return kept;
  bool named[kNoteCount] = {};
  for (const NamedNote& note : NamedNotes(map, WriteOptions())) named[note.note] = true;
  for (int number = 0; number < kNoteCount; ++number) {
    const MapNote& note = map.notes[number];
    NoteSettings& settings = kept.notes[number].settings;
    if (!named[number]) {
      dropped.unnamed +=
          HasOwnDisplayNote(note, number) || HasOwnHeadSymbol(note) || HasOwnVoice(note) ? 1 : 0;
      settings.displayNote.reset();
      settings.headSymbol.reset();
      settings.voice.reset();
      continue;
    }
    if (HasOwnDisplayNote(note, number) &&
        (!IsWhiteKey(*settings.displayNote) || *settings.displayNote == kNoteOnTheTopLine)) {
      ++dropped.displayNotes;
      settings.displayNote.reset();
    }
    if (HasOwnHeadSymbol(note) &&
        (*settings.headSymbol < 0 || *settings.headSymbol > kLastHeadSymbolWithMuseScoreHead)) {
      ++dropped.heads;
      settings.headSymbol.reset();
    }
    if (HasOwnVoice(note) && (*settings.voice < 0 || *settings.voice > kLastMuseScoreVoice)) {
      ++dropped.voices;
      settings.voice.reset();
    }
  }
  return kept;
}

// A loss line that begins with `kind` ("the voice") is there exactly when
// `count` notes lose it, and says how many.
void CheckLossLine(const std::vector<std::string>& losses, const std::string& kind, int count) {
  const std::string number = " of " + std::to_string(count) + " note";
  for (const std::string& loss : losses) {
    if (loss.rfind(kind, 0) != 0) continue;
    if (count == 0) Fail("a loss line for nothing lost:", loss);
    if (loss.find(number) == std::string::npos)
      Fail("a loss line with the wrong count:", loss + " (" + std::to_string(count) + " lost)");
    return;
  }
  if (count > 0) Fail("no loss line for", kind + number + "(s)");
}

// `after` holds the settings, colours and order of `before` as far as
// `format` holds them.
void CheckKept(const DrumMap& before, const DrumMap& after, const FormatRow& format) {
  const FormatHolds& h = format.holds;
  for (int note = 0; note < kNoteCount; ++note) {
    const NoteSettings& b = before.notes[note].settings;
    const NoteSettings& a = after.notes[note].settings;
    if ((h.outputNote && a.outputNote.value_or(note) != b.outputNote.value_or(note)) ||
        (h.channel && a.channel.value_or(kDefaultChannel) != b.channel.value_or(kDefaultChannel)) ||
        (h.mute && a.mute.value_or(false) != b.mute.value_or(false)) ||
        (h.displayNote && a.displayNote.value_or(note) != b.displayNote.value_or(note)) ||
        (h.headSymbol && a.headSymbol.value_or(0) != b.headSymbol.value_or(0)) ||
        (h.voice && a.voice.value_or(0) != b.voice.value_or(0)))
      Fail("a trip changed the settings of note", std::to_string(note) + " in " + format.commandLineName);
    if (h.colour && before.notes[note].colour != after.notes[note].colour)
      Fail("a trip changed the colour of note", std::to_string(note));
  }
  if (h.order && h.outputNote && XmlNoteOrder(before, true) != XmlNoteOrder(after, true))
    Fail("a trip changed the order");
}

}  // namespace

void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz: %s %s\n", what, detail.c_str());
  std::abort();
}

void CheckRefusal(const std::string& reason) {
  if (reason.empty() || reason.find('\n') != std::string::npos) Fail("a refusal without a one-line reason");
}

void CheckRead(const ReadResult& read) {
  for (const std::string& warning : read.warnings)
    if (warning.empty() || warning.find('\n') != std::string::npos)
      Fail("a warning that is not one line:", warning);
  if (read.format->format == DrumMapFormat::kKit) return;
  for (const MapNote& note : read.map.notes) {
    if (note.name.size() > kNameMaxBytes) Fail("a name longer than 254 bytes");
    if (note.name != OneLineName(note.name))
      Fail("a name not on one line or with blanks at its ends:", note.name);
  }
  if (read.map.name.size() > kMapNameMaxBytes) Fail("a map name too long");
}

namespace {

// The first trip against the map written: what the format holds comes back,
// what it drops or replaces is said in a loss line.
void CheckFirstTrip(const DrumMap& map, bool kit, const FormatRow& format, const WriteResult& written,
                    const DrumMap& once) {
  Dropped dropped;
  CheckKept(Kept(map, format, dropped), once, format);
  if (format.format == DrumMapFormat::kMuseScoreDrumset) {
    CheckLossLine(written.losses, "the display note", dropped.displayNotes);
    CheckLossLine(written.losses, "the head symbol", dropped.heads);
    CheckLossLine(written.losses, "the voice", dropped.voices);
    CheckLossLine(written.losses, "the settings of", dropped.unnamed);
  }
  const int replaced = ReplacedNames(map, format);
  if (replaced >= 0) {
    bool said = false;
    for (const std::string& loss : written.losses)
      if (loss.find("cannot hold are replaced") != std::string::npos) {
        if (loss != ReplacedCharactersLoss(replaced))
          Fail("a wrong loss line:", loss + " (" + std::to_string(replaced) + " replaced)");
        said = true;
      }
    if (replaced > 0 && !said) Fail("characters replaced without a loss line in", format.commandLineName);
  }
  if (kit) return;

  for (int note = 0; note < kNoteCount; ++note) {
    const std::string expected = format.format == DrumMapFormat::kXml
                                     ? NameText(map, note)
                                     : ExpectedName(NameText(map, note), format);
    if (NameText(once, note) != expected)
      Fail("a trip changed the names:",
           std::string(format.commandLineName) + " " + Difference(note, expected, NameText(once, note)));
  }
  const std::string name = once.nameToUtf8(once.name);
  if (name != ExpectedMapName(map, format))
    Fail("the map's name changed:",
         std::string(format.commandLineName) + " '" + name + "', not '" + ExpectedMapName(map, format) + "'");
}

}  // namespace

void CheckTrip(const DrumMap& read, bool kit, const FormatRow& format) {
  // A kit's names as the wizard holds them: at most 254 bytes.
  DrumMap map = read;
  for (MapNote& note : map.notes) note.name = note.name.substr(0, kNameMaxBytes);
  const WriteResult written = WriteMap(map, format, WriteOptions());
  const DrumMap once = ReadBack(written.bytes, format);
  // The binary map cuts names to its fields: only a second trip settles.
  if (format.format != DrumMapFormat::kBinary) CheckFirstTrip(map, kit, format, written, once);
  const DrumMap twice = ReadBack(WriteMap(once, format, WriteOptions()).bytes, format);
  for (int note = 0; note < kNoteCount; ++note)
    if (NameText(once, note) != NameText(twice, note))
      Fail("a second trip changed the names:",
           std::string(format.commandLineName) + " " +
               Difference(note, NameText(once, note), NameText(twice, note)));
  CheckKept(once, twice, format);
}
