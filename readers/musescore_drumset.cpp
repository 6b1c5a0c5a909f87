#include "readers/musescore_drumset.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "codec/lines.h"
#include "codec/musescore_heads.h"
#include "codec/xml_reader.h"
#include "model/notes_to_map.h"
#include "readers/xml_text.h"

namespace {

// A head MuseScore has but Korvat not is named in the file's warning; so
// many different ones at most, each cut to so many bytes.
constexpr std::size_t kHeadsNamed = 5;
constexpr std::size_t kHeadNameBytes = 40;

// At most `bytes` of UTF-8 text, cut before a whole character, on one line
// (a message quotes it): control characters become blanks.
std::string Cut(std::string_view text, std::size_t bytes) {
  std::string cut(text.substr(0, std::min(bytes, text.size())));
  if (text.size() > bytes) {
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
    cut = std::string(text.substr(0, bytes)) + "...";
  }
  for (char& c : cut)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return cut;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "12", "-3", "0099": a whole number, whatever its size.
bool IsWholeNumber(std::string_view text) {
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  if (text.empty()) return false;
  for (const char c : text)
    if (!IsDigit(c)) return false;
  return true;
}

// A child of a drum that is read: <name>, <head>, <line> or <voice>, the
// text inside it (a view of the input, or kept) and its line.
struct Part {
  bool given = false;
  std::string_view element;
  std::string_view text;
  int line = 0;
};

// A number of <line>, <voice> or a numeric <head>. False with a reason
// naming the line when the text is no whole number; a whole number too
// large for ParseBoundedInt is `tooLarge`, out of every range.
bool Number(const Part& element, int& value, bool& tooLarge, std::string& reason) {
  const std::string_view text = TrimBlanks(element.text);
  tooLarge = false;
  if (ParseBoundedInt(text, -999999999, 999999999, value)) return true;
  if (IsWholeNumber(text)) {
    tooLarge = true;
    return true;
  }
  reason = "XML line " + std::to_string(element.line) + ": <" + std::string(element.element) + "> \"" +
           Cut(text, 20) + "\" is not a whole number";
  return false;
}

struct Drum {
  Part name, head, line, voice;
};

// The heads met that have no head symbol, and how many drums have one.
struct UnknownHeads {
  std::vector<std::string> names;
  bool more = false;
  int drums = 0;

  void Add(std::string_view name) {
    ++drums;
    const std::string cut = Cut(name, kHeadNameBytes);
    for (const std::string& known : names)
      if (known == cut) return;
    if (names.size() < kHeadsNamed)
      names.push_back(cut);
    else
      more = true;
  }

  std::string Warning() const {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    if (more) list += ", ...";
    return std::to_string(drums) + (drums == 1 ? " drum has a head" : " drums have heads") +
           " without a Korvat head symbol (" + list + "): read as the normal head";
  }
};

// The drum's head symbol; none for the normal head and for a head without
// a symbol, which `unknown` then counts.
bool HeadSymbol(const Part& head, std::optional<int>& symbol, UnknownHeads& unknown, std::string& reason) {
  const std::string_view text = TrimBlanks(head.text);
  std::string_view name = text;
  if (!text.empty() && (IsDigit(text[0]) || text[0] == '-')) {
    int number;
    bool tooLarge;
    if (!Number(head, number, tooLarge, reason)) return false;
    const char* old = tooLarge ? nullptr : MuseScoreHeadOfOldNumber(number);
    if (old == nullptr) {
      unknown.Add(text);
      return true;
    }
    name = old;
  }
  if (name.empty() || name == "normal") return true;
  symbol = SymbolOfMuseScoreHead(name);
  if (!symbol) unknown.Add(name);
  return true;
}

// A setting out of range is left out with a warning, the first ones in full.
void LeaveOut(DrumMapInput& map, const Part& element, const std::string& what) {
  if (++map.droppedSettings <= kWarningsOfAKind)
    map.warnings.push_back("XML line " + std::to_string(element.line) + ": " + what + " and is left out");
}

std::string NumberText(const Part& element) { return Cut(TrimBlanks(element.text), 20); }

// A drum's pitch as MuseScore reads it (Qt's toInt): blanks around it and
// a leading '+' allowed.
bool PitchOf(const XmlReader& drum, int& note, std::string& reason) {
  if (const std::string_view* text = drum.Attribute("pitch")) {
    std::string_view number = TrimBlanks(*text);
    if (!number.empty() && number[0] == '+') number.remove_prefix(1);
    if (ParseBoundedInt(number, 0, kNoteCount - 1, note)) return true;
  }
  return NoteNumberAttribute(drum, "pitch", "a drum", note, reason);
}

// A drum's name for a warning, or nothing.
std::string NameOf(const Drum& drum) {
  return !drum.name.given ? std::string() : Cut(TrimBlanks(drum.name.text), 40);
}

}  // namespace

bool ReadMuseScoreDrumset(std::string_view bytes, const ReadOptions&, DrumMapInput& map,
                          std::string& reason) {
  map = DrumMapInput();
  map.prefix = NotePrefix::kBracketed;
  XmlReader xml(bytes, XmlText::kUtf8);
  XmlViews views(xml);
  UnknownHeads unknownHeads;
  int unnamed = 0;
  // As MuseScore reads a drumset, the last of a kind counts: within a drum,
  // and across drums on one pitch, whose parts replace those given before.
  Drum drums[kNoteCount];
  int firstLine[kNoteCount] = {};
  std::vector<int> pitches;  // in the order first met
  std::size_t again = 0;
  // The <Drum> being read: its pitch, whether one came before on it and
  // that one's name.
  Drum* reading = nullptr;
  int drumNote = 0;
  bool repeated = false;
  std::string before;
  for (XmlReader::Event event; (event = xml.Next()) != XmlReader::kDone;) {
    if (event == XmlReader::kError) {
      reason = xml.Reason();
      return false;
    }
    const int depth = xml.Depth();
    if (event == XmlReader::kStart) {
      if (depth == 1 && xml.Name() != "museScore")
        return RefuseAfterReading(xml, WrongRootReason(xml.Name(), "museScore"), reason);
      if (depth != 2 || xml.Name() != "Drum") continue;
      std::string refusal;
      if (!PitchOf(xml, drumNote, refusal)) return RefuseAfterReading(xml, std::move(refusal), reason);
      reading = &drums[drumNote];
      repeated = firstLine[drumNote] != 0;
      if (!repeated) {
        firstLine[drumNote] = xml.Line();
        pitches.push_back(drumNote);
      } else {
        before = NameOf(*reading);
      }
      continue;
    }
    if (reading == nullptr) continue;
    if (depth == 3) {
      const std::string_view name = xml.Name();
      Part* part = name == "name"    ? &reading->name
                   : name == "head"  ? &reading->head
                   : name == "line"  ? &reading->line
                   : name == "voice" ? &reading->voice
                                     : nullptr;
      if (part != nullptr) {
        part->given = true;
        part->element = name;
        part->text = views.Keep(xml.Text());
        part->line = xml.Line();
      }
    } else if (depth == 2) {
      if (repeated && ++again <= kWarningsOfAKind) {
        const std::string after = NameOf(*reading);
        map.warnings.push_back("XML line " + std::to_string(xml.Line()) + ": pitch " +
                               std::to_string(drumNote) + " has a drum already (XML line " +
                               std::to_string(firstLine[drumNote]) +
                               "); as in MuseScore, what this one gives replaces it" +
                               (after == before  ? std::string()
                                : before.empty() ? " (named \"" + after + "\")"
                                                 : " (\"" + after + "\" for \"" + before + "\")"));
      }
      reading = nullptr;
    }
  }
  if (again > kWarningsOfAKind)
    map.warnings.push_back("... and " + std::to_string(again - kWarningsOfAKind) +
                           " more drums on a pitch that has one");
  for (const int note : pitches) {
    const Drum& drum = drums[note];
    // A drum without a name is none to MuseScore, whatever else it holds.
    if (!drum.name.given || TrimBlanks(drum.name.text).empty()) {
      ++unnamed;
      continue;
    }
    int line = kMuseScoreDefaultLine, voice = 0;
    bool lineTooLarge = false, voiceTooLarge = false;
    if (drum.line.given && !Number(drum.line, line, lineTooLarge, reason)) return false;
    if (drum.voice.given && !Number(drum.voice, voice, voiceTooLarge, reason)) return false;

    NoteSettings settings;
    if (drum.head.given && !HeadSymbol(drum.head, settings.headSymbol, unknownHeads, reason)) return false;
    if (lineTooLarge || line != kMuseScoreDefaultLine) {
      const std::optional<int> display = lineTooLarge ? std::nullopt : NoteOnMuseScoreLine(line);
      if (display)
        settings.displayNote = display;
      else
        LeaveOut(map, drum.line, "line " + NumberText(drum.line) + " holds no note 0-127");
    }
    if (voiceTooLarge || voice < 0 || voice > 3)
      LeaveOut(map, drum.voice, "voice " + NumberText(drum.voice) + " is not 0-3");
    else if (voice != 0)
      settings.voice = voice;
    AddXmlNote(map, xml, {note, {}, settings, std::nullopt}, drum.name.text);
  }
  if (map.droppedSettings > kWarningsOfAKind)
    map.warnings.push_back("... and " + std::to_string(map.droppedSettings - kWarningsOfAKind) +
                           " more lines or voices out of range");
  if (unknownHeads.drums > 0) map.warnings.push_back(unknownHeads.Warning());
  // A MuseScore score has the same root: it holds its drums inside its parts.
  map.source.found = map.notes.empty() && unnamed == 0
                         ? std::string("no <Drum> below <museScore> (a score, not a drumset?)")
                         : std::to_string(unnamed) + (unnamed == 1 ? " drum" : " drums") + " without a name";
  return true;
}
