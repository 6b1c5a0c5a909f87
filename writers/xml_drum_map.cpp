#include "writers/xml_drum_map.h"

#include <string_view>

#include "codec/xml_escape.h"
#include "model/drum_map_order.h"
#include "model/map_losses.h"
#include "model/note_name.h"

namespace {

constexpr const char* kHead[] = {
    "<list name=\"Quantize\" type=\"list\">",
    "<item>",
    "<int name=\"Grid\" value=\"4\"/>",
    "<int name=\"Type\" value=\"0\"/>",
    "<float name=\"Swing\" value=\"0\"/>",
    "<float name=\"MaxDiff\" value=\"0\"/>",
    "<int name=\"Tuplet\" value=\"1\"/>",
    "</item>",
    "</list>",
    "<list name=\"Map\" type=\"list\">",
};

constexpr const char* kTail[] = {
    "</list>",
    "<list name=\"OutputDevices\" type=\"list\">",
    "<item>",
    "<string name=\"DeviceName\" value=\"Default Device\"/>",
    "<string name=\"PortName\" value=\"Default Port\"/>",
    "</item>",
    "</list>",
    "</DrumMap>",
};

void Put(std::string& out, const char* line) {
  out += line;
  out += "\r\n";
}

void PutNumber(std::string& out, const char* before, int value) {
  out += before;
  out += std::to_string(value);
  out += "\"/>\r\n";
}

// The map's text as it goes into the file: its bytes, or, when the names
// are UTF-8 (a kit read as UTF-8), whole characters only (a name cut at 254
// bytes loses the character the cut split) and U+FFFE and U+FFFF, which XML
// cannot hold, as spaces. A text that is not UTF-8 even so (a map name in
// Windows-1252 beside a UTF-8 kit) keeps its bytes.
void AppendText(std::string& out, const DrumMap& map, const std::string& text) {
  if (map.namesToUtf8 == &Utf8AsIs) {
    if (IsValidUtf8(text)) {  // as it is: no copy
      AppendXmlEscapedUtf8(out, text, " ");
      return;
    }
    const std::string whole = Utf8AsIs(text);  // the text, or the text without its cut character
    if (std::string_view(text).compare(0, whole.size(), whole) == 0) {
      AppendXmlEscapedUtf8(out, whole, " ");
      return;
    }
  }
  AppendXmlEscaped(out, text);
}

// The pads' notes 24-119 carry their note name with "Add note names" even
// when empty, as the sequencer's own maps do; other notes only when named.
void PutName(std::string& out, const DrumMap& map, const WriteOptions& options, int note) {
  const std::string& name = map.notes[static_cast<std::size_t>(note)].name;
  const bool padNote = note >= kFirstPadNote && note < kFirstPadNote + kPadCount;
  out += "<string name=\"Name\" value=\"";
  if (options.addNoteNames && (padNote || !name.empty()))
    out += BracketedNoteName(note, options.octaveOfNote60);
  AppendText(out, map, name);
  out += "\"/>\r\n";
}

// Whether AppendText writes a character of `text` as a space.
bool Replaces(const DrumMap& map, const std::string& text) {
  return XmlEscapingReplaces(text, map.namesToUtf8 == &Utf8AsIs && IsValidUtf8(text));
}

}  // namespace

std::vector<std::string> XmlDrumMapLosses(const DrumMap& map, const WriteOptions&) {
  std::size_t replaced = Replaces(map, map.name) ? 1 : 0;
  for (const MapNote& note : map.notes) replaced += Replaces(map, note.name) ? 1 : 0;
  if (replaced == 0) return {};
  return {ReplacedCharactersLoss(replaced)};
}

std::string WriteXmlDrumMap(const DrumMap& map, const WriteOptions& options) {
  std::string out;
  out.reserve(56 * 1024);
  Put(out, "<DrumMap>");
  out += "<string name=\"Name\" value=\"";
  AppendText(out, map, map.name);
  out += "\"/>\r\n";
  for (const char* text : kHead) Put(out, text);

  for (int note = 0; note < kNoteCount; ++note) {
    const NoteSettings& settings = map.notes[static_cast<std::size_t>(note)].settings;
    Put(out, "<item>");
    PutNumber(out, "<int name=\"INote\" value=\"", note);
    PutNumber(out, "<int name=\"ONote\" value=\"", settings.outputNote.value_or(note));
    PutNumber(out, "<int name=\"Channel\" value=\"", settings.channel.value_or(kDefaultChannel));
    Put(out, "<float name=\"Length\" value=\"200\"/>");
    PutNumber(out, "<int name=\"Mute\" value=\"", settings.mute.value_or(false) ? 1 : 0);
    PutNumber(out, "<int name=\"DisplayNote\" value=\"", settings.displayNote.value_or(note));
    PutNumber(out, "<int name=\"HeadSymbol\" value=\"", settings.headSymbol.value_or(0));
    PutNumber(out, "<int name=\"Voice\" value=\"", settings.voice.value_or(0));
    Put(out, "<int name=\"PortIndex\" value=\"0\"/>");
    PutName(out, map, options, note);
    Put(out, "<int name=\"QuantizeIndex\" value=\"0\"/>");
    Put(out, "</item>");
  }

  Put(out, "</list>");
  Put(out, "<list name=\"Order\" type=\"int\">");
  for (const std::uint8_t note : XmlNoteOrder(map, options.moveEmptyPadsToEnd))
    PutNumber(out, "<item value=\"", note);
  for (const char* text : kTail) Put(out, text);
  return out;
}
