#include "writers/midnam_document.h"

#include <string>
#include <vector>

#include "codec/xml_escape.h"
#include "model/map_losses.h"
#include "writers/note_list.h"

namespace {

constexpr char kHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE MIDINameDocument PUBLIC \"-//MIDI Manufacturers Association//DTD MIDINameDocument 1.0//EN\" "
    "\"http://www.midi.org/dtds/MIDINameDocument10.dtd\">\n"
    "<MIDINameDocument>\n"
    "  <Author>Korvat DrumMap Export</Author>\n"
    "  <MasterDeviceNames>\n"
    "    <Manufacturer>Ostrevane</Manufacturer>\n";

constexpr int kChannels = 16;

// Ardour keys devices by their Model across every document it loads, and the
// lists are found by name: one title, never empty, names all of them.
std::string DocumentName(const DrumMap& map, const WriteOptions& options) {
  std::string escaped;
  AppendXmlEscapedUtf8(escaped, NoteNamesTitle(map, options));
  return escaped;
}

}  // namespace

std::string WriteMidiNameDocument(const DrumMap& map, const WriteOptions& options) {
  const std::string name = DocumentName(map, options);
  const NoteNames notes = NamedNotes(map, options);
  // One buffer for the whole document: the lines around the names, the
  // title 24 times, and each note's line with room for its escapes.
  std::string out;
  out.reserve(sizeof kHead + 2600 + 24 * name.size() + 2 * notes.TextSize() + 40 * notes.size());
  out += kHead;
  const auto line = [&out, &name](const char* before, const char* after) {
    out += before;
    out += name;
    out += after;
  };
  line("    <Model>", "</Model>\n");
  out += "    <CustomDeviceMode Name=\"Default\">\n";
  out += "      <ChannelNameSetAssignments>\n";
  for (int channel = 1; channel <= kChannels; ++channel) {
    out += "        <ChannelNameSetAssign Channel=\"";
    out += std::to_string(channel);
    line("\" NameSet=\"", "\"/>\n");
  }
  out += "      </ChannelNameSetAssignments>\n";
  out += "    </CustomDeviceMode>\n";
  line("    <ChannelNameSet Name=\"", "\">\n");
  out += "      <AvailableForChannels>\n";
  for (int channel = 1; channel <= kChannels; ++channel) {
    out += "        <AvailableChannel Channel=\"";
    out += std::to_string(channel);
    out += "\" Available=\"true\"/>\n";
  }
  out += "      </AvailableForChannels>\n";
  // A note name list holds at least one note: an empty kit has none to use.
  if (!notes.empty()) line("      <UsesNoteNameList Name=\"", "\"/>\n");
  // The document type requires a patch bank in the name set, and the bank a
  // patch name list (Ardour only logs a bank without one). The list stays
  // empty: a patch without a bank select would be filed by Ardour under a
  // bank of its own and select that bank when picked.
  line("      <PatchBank Name=\"", "\">\n");
  line("        <PatchNameList Name=\"", "\"/>\n");
  out += "      </PatchBank>\n";
  out += "    </ChannelNameSet>\n";
  if (!notes.empty()) {
    line("    <NoteNameList Name=\"", "\">\n");
    for (const NamedNote& note : notes) {
      out += "      <Note Number=\"";
      out += std::to_string(note.note);
      out += "\" Name=\"";
      AppendXmlEscapedUtf8(out, note.name);
      out += "\"/>\n";
    }
    out += "    </NoteNameList>\n";
  }
  out += "  </MasterDeviceNames>\n";
  out += "</MIDINameDocument>\n";
  return out;
}

std::vector<std::string> MidiNameDocumentLosses(const DrumMap& map, const WriteOptions& options) {
  const std::size_t replaced = NamesWithReplacedCharacters(
      map, options, [](std::string_view text) { return XmlEscapingReplaces(text, true); }, true);
  if (replaced == 0) return {};
  return {ReplacedCharactersLoss(replaced)};
}
