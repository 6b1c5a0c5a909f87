#include "writers/musescore_drumset.h"

#include <optional>

#include "codec/musescore_heads.h"
#include "codec/xml_escape.h"
#include "model/map_losses.h"
#include "model/note_name.h"
#include "writers/note_list.h"

namespace {

// The line a note's display note is written on: the line of its display
// note when that is a white key, else the default line. A display note equal
// to the note is a line too: a drumset read holds one only for a drum off
// the default line, and a layout by piece may put a drum on its own note
// (the XML drum map's reader leaves out a display note equal to the note,
// the map's own default).
int LineOf(const MapNote& note) {
  if (!note.settings.displayNote) return kMuseScoreDefaultLine;
  const std::optional<int> line = MuseScoreLineOfNote(*note.settings.displayNote);
  return line.value_or(kMuseScoreDefaultLine);
}

bool DisplayNoteLost(const MapNote& note, int number) {
  return HasOwnDisplayNote(note, number) && LineOf(note) == kMuseScoreDefaultLine;
}

const char* HeadOf(const MapNote& note) {
  const char* head = MuseScoreHeadOfSymbol(note.settings.headSymbol.value_or(0));
  return head != nullptr ? head : "normal";
}

bool HeadLost(const MapNote& note) {
  return HasOwnHeadSymbol(note) && MuseScoreHeadOfSymbol(*note.settings.headSymbol) == nullptr;
}

bool HeadOnlyInMuseScore4(const MapNote& note) {
  const int symbol = note.settings.headSymbol.value_or(0);
  return symbol >= kFirstHeadSymbolOnlyInMuseScore4 && symbol <= kLastHeadSymbolWithMuseScoreHead;
}

int VoiceOf(const MapNote& note) {
  const int voice = note.settings.voice.value_or(0);
  return voice >= 0 && voice <= 3 ? voice : 0;
}

bool VoiceLost(const MapNote& note) { return HasOwnVoice(note) && VoiceOf(note) == 0; }

void PutTag(std::string& out, const char* tag, const std::string& value) {
  out += std::string("    <") + tag + '>' + value + "</" + tag + ">\n";
}

std::string Notes(int count) { return std::to_string(count) + (count == 1 ? " note" : " notes"); }

// "the voice of 1 note is", "the voices of 3 notes are".
std::string Of(const char* what, int count) {
  return std::string("the ") + what + (count == 1 ? "" : "s") + " of " + Notes(count) +
         (count == 1 ? " is" : " are");
}

}  // namespace

std::string WriteMuseScoreDrumset(const DrumMap& map, const WriteOptions& options) {
  // MuseScore's XmlWriter puts a closing tag one level deeper than its
  // opening tag; so does this, that the file reads as one of its own.
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<museScore version=\"3.02\">\n";
  for (const NamedNote& named : NamedNotes(map, options)) {
    const MapNote& note = map.notes[static_cast<std::size_t>(named.note)];
    const int voice = VoiceOf(note);
    out += "  <Drum pitch=\"" + std::to_string(named.note) + "\">\n";
    PutTag(out, "head", HeadOf(note));
    PutTag(out, "line", std::to_string(LineOf(note)));
    PutTag(out, "voice", std::to_string(voice));
    out += "    <name>";
    AppendXmlEscapedUtf8(out, named.name);
    out += "</name>\n";
    // MuseScore's stem directions: 1 up, 2 down; voices 1 and 3 stem down.
    PutTag(out, "stem", voice % 2 == 0 ? "1" : "2");
    out += "    </Drum>\n";
  }
  out += "  </museScore>\n";
  return out;
}

std::vector<std::string> MuseScoreDrumsetLosses(const DrumMap& map, const WriteOptions& options) {
  bool written[kNoteCount] = {};
  for (const NamedNote& named : NamedNotes(map, options)) written[named.note] = true;
  int displayNotes = 0, heads = 0, voices = 0, unwritten = 0, newHeads = 0;
  for (int number = 0; number < kNoteCount; ++number) {
    const MapNote& note = map.notes[static_cast<std::size_t>(number)];
    if (!written[number]) {
      unwritten += HasOwnDisplayNote(note, number) || HasOwnHeadSymbol(note) || HasOwnVoice(note) ? 1 : 0;
      continue;
    }
    displayNotes += DisplayNoteLost(note, number) ? 1 : 0;
    heads += HeadLost(note) ? 1 : 0;
    newHeads += HeadOnlyInMuseScore4(note) ? 1 : 0;
    voices += VoiceLost(note) ? 1 : 0;
  }
  std::vector<std::string> losses;
  if (displayNotes > 0) {
    char defaultNote[kNoteNameSize];
    FormatNoteName(defaultNote, *NoteOnMuseScoreLine(kMuseScoreDefaultLine), options.octaveOfNote60);
    losses.push_back(Of("display note", displayNotes) + " not carried over: a black key, or " + defaultNote +
                     " on the default line, has no staff line of its own");
  }
  if (heads > 0)
    losses.push_back(Of("head symbol", heads) + " written as the normal head: MuseScore has no such head");
  if (newHeads > 0)
    losses.push_back(Of("head", newHeads) +
                     " written as MuseScore 4's heavy cross, which MuseScore 3 draws as the normal head");
  if (voices > 0) losses.push_back(Of("voice", voices) + " written as voice 0: MuseScore's voices are 0-3");
  if (unwritten > 0)
    losses.push_back("the settings of " + Notes(unwritten) +
                     " without a name are not carried over: the drumset holds named drums only");
  const std::size_t replaced = NamesWithReplacedCharacters(
      map, options, [](std::string_view text) { return XmlEscapingReplaces(text, true); }, false);
  if (replaced > 0) losses.push_back(ReplacedCharactersLoss(replaced));
  return losses;
}
