#include "writers/sfz_key_labels.h"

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
    out += "label_key" + std::to_string(note.note) + '=' + value + '\n';
  }
  return out;
}

std::vector<std::string> SfzKeyLabelLosses(const DrumMap& map, const WriteOptions& options) {
  std::size_t replaced = 0;
  for (const NamedNote& note : NamedNotes(map, options))
    replaced += SfzLabelValue(note.name) != note.name ? 1 : 0;
  if (replaced == 0) return {};
  return {ReplacedCharactersLoss(replaced)};
}
