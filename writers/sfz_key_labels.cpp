#include "writers/sfz_key_labels.h"

#include <algorithm>
#include <string_view>

#include "codec/lines.h"
#include "model/map_losses.h"
#include "model/name_text.h"
#include "writers/note_list.h"

namespace {

bool IsIdentifierChar(char c) {
  return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Whether `out`, the value so far, ends in a blank and a word: an '=' next
// would begin another opcode.
bool EndsInBlankAndWord(const std::string& out) {
  std::size_t start = out.size();
  while (start > 0 && IsIdentifierChar(out[start - 1])) --start;
  return start < out.size() && start > 0 && IsBlank(out[start - 1]);
}

// Whether `rest` begins with the word `word` and no longer one.
bool BeginsWithWord(std::string_view rest, std::string_view word) {
  return rest.substr(0, word.size()) == word &&
         (rest.size() == word.size() || !IsIdentifierChar(rest[word.size()]));
}

}  // namespace

std::string SfzLabelValue(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const std::string_view next = name.substr(i + 1);
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
      out += ' ';
    else if (c == '<' || c == '$' || (c == '/' && !next.empty() && (next[0] == '/' || next[0] == '*')) ||
             (c == '=' && EndsInBlankAndWord(out)) ||
             (c == '#' && !out.empty() && IsBlank(out.back()) &&
              (BeginsWithWord(next, "define") || BeginsWithWord(next, "include"))))
      out += '_';
    else
      out += c;
  }
  return std::string(TrimBlanks(out));
}

std::string WriteSfzKeyLabels(const DrumMap& map, const WriteOptions& options) {
  std::string title;
  AppendOnOneLine(title, NoteNamesTitle(map, options));
  std::string out = "// " + std::string(TrimBlanks(title)) + "\n";
  out += "// Key labels for SFZ players: #include this file in a kit's .sfz\n<control>\n";
  for (const NamedNote& note : NamedNotes(map, options)) {
    const std::string value = SfzLabelValue(note.name);
    if (value.empty()) continue;
    out += "label_key";
    out += std::to_string(note.note);
    out += '=';
    out += value;
    out += '\n';
  }
  return out;
}

std::vector<std::string> SfzKeyLabelLosses(const DrumMap& map, const WriteOptions& options) {
  std::vector<std::string> losses;
  std::size_t replaced = NamesWithReplacedCharacters(
      map, options, [](std::string_view text) { return SfzLabelValue(text) != text; }, false);
  // The title's comment line keeps every character but the control
  // characters (spaces) and the C1 controls (U+FFFD).
  const std::string title = NoteNamesTitle(map, options);
  if (!map.name.empty() && title == NoteNameText(map.nameToUtf8(map.name)) &&
      (title != TrimBlanks(map.nameToUtf8(map.name)) ||
       std::any_of(title.begin(), title.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })))
    ++replaced;
  if (replaced > 0) losses.push_back(ReplacedCharactersLoss(replaced));
  std::string line;
  AppendOnOneLine(line, title);
  const std::string_view written = TrimBlanks(line);
  if (TitleIsLost(map, title, IsGenericTitle(written) || IsWebAddress(written)))
    losses.push_back(TitleNotReadBackLoss(
        title, "a first comment without a letter or digit, a program's header line or a web address alone"));
  return losses;
}
