#include "writers/instrument_definitions.h"

#include <algorithm>
#include <string_view>

#include "codec/utf8_conversion.h"
#include "model/map_losses.h"
#include "writers/note_list.h"

namespace {

constexpr char kNumberedTitlePrefix[] = "Drums ";

// UTF-8 text in Windows-1252 as the file holds it; true when a character
// was replaced.
bool AppendInCodePage(std::string& out, std::string_view utf8) {
  // ASCII but ';' and line ends is the same in the code page.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80 && c != ';' && c != '\r' && c != '\n';
      })) {
    out += utf8;
    return false;
  }
  const std::string text = InstrumentDefinitionsText(utf8);
  out += text;
  return Windows1252ToUtf8(text) != utf8;
}

// Whether Cakewalk may take a list's name for a range of numbers, as it
// reads "Key[*,*]=0..127": one that begins with digits and "..".
bool LooksNumbered(std::string_view name) {
  std::size_t digits = 0;
  while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
  return digits > 0 && name.substr(digits, 2) == "..";
}

// The list's and the instrument's name: the title, with a word before it
// where Cakewalk would take it for a range of numbers, so that the
// instrument uses the list.
std::string ListName(const std::string& title) {
  return LooksNumbered(title) ? kNumberedTitlePrefix + title : title;
}

// The file, and how many of its names (the title counted) had a character
// replaced.
std::string Write(const DrumMap& map, const WriteOptions& options, std::size_t& replaced) {
  replaced = 0;
  std::string title;
  replaced += AppendInCodePage(title, NoteNamesTitle(map, options)) ? 1 : 0;
  title = ListName(title);
  std::string out =
      "; " + title + ": drum note names for Cakewalk\r\n\r\n.Note Names\r\n\r\n[" + title + "]\r\n";
  const NoteNames notes = NamedNotes(map, options);
  out.reserve(out.size() + 2 * notes.TextSize() + 6 * notes.size() + 80 + 2 * title.size());
  for (const NamedNote& note : notes) {
    out += std::to_string(note.note);
    out += '=';
    replaced += AppendInCodePage(out, note.name) ? 1 : 0;
    out += "\r\n";
  }
  out += "\r\n.Instrument Definitions\r\n\r\n[" + title + "]\r\nPatch[*]=0..127\r\nKey[*,*]=" + title +
         "\r\nDrum[*,*]=1\r\n";
  return out;
}

}  // namespace

std::string InstrumentDefinitionsText(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t length = Utf8CharacterLength(utf8, i);
    if (length == 0) {  // not produced by NoteNameText; kept safe all the same
      out += '?';
      ++i;
      continue;
    }
    std::uint32_t c = static_cast<unsigned char>(utf8[i]);
    if (length > 1) c &= 0x7Fu >> length;
    for (std::size_t k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
    char byte;
    out += c == ';' ? ',' : c == '\r' || c == '\n' ? ' ' : Windows1252Byte(c, byte) ? byte : '?';
    i += length;
  }
  return out;
}

std::string WriteInstrumentDefinitions(const DrumMap& map, const WriteOptions& options) {
  std::size_t replaced;
  return Write(map, options, replaced);
}

std::vector<std::string> InstrumentDefinitionsLosses(const DrumMap& map, const WriteOptions& options) {
  std::size_t replaced;
  Write(map, options, replaced);
  std::vector<std::string> losses;
  if (replaced > 0) losses.push_back(ReplacedCharactersLoss(replaced));
  const std::string title = InstrumentDefinitionsText(NoteNamesTitle(map, options));
  if (LooksNumbered(title)) {
    const std::string shown = Windows1252ToUtf8(title.substr(0, 40)) + (title.size() > 40 ? "..." : "");
    losses.push_back("the title \"" + shown + "\" is written \"" + kNumberedTitlePrefix + shown +
                     "\": Cakewalk takes a name that begins with a range of numbers for the range");
  }
  return losses;
}
