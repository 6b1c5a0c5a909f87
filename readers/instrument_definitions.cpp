#include "readers/instrument_definitions.h"

#include <algorithm>
#include <set>
#include <unordered_set>
#include <vector>

#include "codec/case_fold.h"
#include "codec/lines.h"
#include "codec/utf8_conversion.h"
#include "model/name_text.h"
#include "model/notes_to_map.h"
#include "model/warnings_of_a_kind.h"

namespace {

struct Entry {
  std::string_view key;
  std::string_view value;
  int line;
};

struct List {
  std::string_view name;
  int line;
  std::vector<Entry> entries;
};

struct Section {
  std::string_view name;
  std::vector<List> lists;
};

std::string Line(int line) { return "line " + std::to_string(line); }

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Folded(x) == Folded(y); });
}

// Whether `a` sorts before `b` when case does not count (ASCII).
bool BeforeFolded(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Folded(x) < Folded(y); });
}

// A line without its comment and the blanks around what is left.
std::string_view Content(std::string_view line) { return TrimBlanks(line.substr(0, line.find(';'))); }

// The sections, their lists and entries. Lines that are none of them (no
// '=', or before the first list) are left alone, as Cakewalk does.
bool Parse(std::string_view text, std::vector<Section>& sections, std::string& reason) {
  int number = 0;
  for (const std::string_view raw : InputLines(text)) {
    ++number;
    if (raw.find('\0') != std::string_view::npos) {
      reason = Line(number) + " holds a NUL byte (is it a text file?)";
      return false;
    }
    const std::string_view line = Content(raw);
    if (line.empty()) continue;
    if (line[0] == '.') {
      sections.push_back({TrimBlanks(line.substr(1)), {}});
    } else if (line[0] == '[') {
      const std::size_t close = line.rfind(']');
      if (close == std::string_view::npos) {
        reason = Line(number) + ": the list's name has no closing ]";
        return false;
      }
      if (sections.empty()) sections.push_back({});
      sections.back().lists.push_back({TrimBlanks(line.substr(1, close - 1)), number, {}});
    } else if (const std::size_t equals = line.find('=');
               equals != std::string_view::npos && !sections.empty() && !sections.back().lists.empty()) {
      sections.back().lists.back().entries.push_back(
          {TrimBlanks(line.substr(0, equals)), TrimBlanks(line.substr(equals + 1)), number});
    }
  }
  return true;
}

// Every list of the sections called `name`, in file order.
std::vector<const List*> ListsOf(const std::vector<Section>& sections, std::string_view name) {
  std::vector<const List*> lists;
  for (const Section& section : sections)
    if (SameText(section.name, name))
      for (const List& list : section.lists) lists.push_back(&list);
  return lists;
}

// Lists found by name, as Cakewalk finds them: the first in file order of
// that name, else the first of that name but for case. Sorted once, so that
// each key and BasedOn= line looks its list up in logarithmic time, whatever
// the number of lists.
class ListIndex {
 public:
  explicit ListIndex(const std::vector<const List*>& lists) : exact_(lists), folded_(lists) {
    // Stable: of lists of one name, the first in the file stays first.
    std::stable_sort(exact_.begin(), exact_.end(),
                     [](const List* a, const List* b) { return a->name < b->name; });
    std::stable_sort(folded_.begin(), folded_.end(),
                     [](const List* a, const List* b) { return BeforeFolded(a->name, b->name); });
  }

  const List* Named(std::string_view name) const {
    const auto exact = std::lower_bound(exact_.begin(), exact_.end(), name,
                                        [](const List* list, std::string_view n) { return list->name < n; });
    if (exact != exact_.end() && (*exact)->name == name) return *exact;
    const auto folded =
        std::lower_bound(folded_.begin(), folded_.end(), name,
                         [](const List* list, std::string_view n) { return BeforeFolded(list->name, n); });
    if (folded != folded_.end() && SameText((*folded)->name, name)) return *folded;
    return nullptr;
  }

 private:
  std::vector<const List*> exact_, folded_;
};

// "Drum[1,8]", "Key[*,*]": whether `key` is `word` with brackets.
bool IsIndexed(std::string_view key, std::string_view word) {
  return key.size() > word.size() + 1 && SameText(key.substr(0, word.size()), word) &&
         key[word.size()] == '[' && key.back() == ']';
}

// "0..127": a numbered list Cakewalk makes itself, not one of the file.
bool IsNumberedList(std::string_view value) {
  const std::size_t dots = value.find("..");
  if (dots == 0 || dots == std::string_view::npos || dots + 2 == value.size()) return false;
  return std::all_of(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(dots),
                     [](char c) { return c >= '0' && c <= '9'; }) &&
         std::all_of(value.begin() + static_cast<std::ptrdiff_t>(dots) + 2, value.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

struct Choice {
  const List* list = nullptr;
  const List* instrument = nullptr;  // the drum instrument that uses it
  std::string_view missing;          // a list a drum instrument names that the file lacks
  int missingLine = 0;
};

// The list of the first drum instrument whose keys name a list of the file.
Choice DrumList(const std::vector<const List*>& instruments, const ListIndex& noteLists) {
  Choice choice;
  for (const List* instrument : instruments) {
    const bool drums = std::any_of(instrument->entries.begin(), instrument->entries.end(),
                                   [](const Entry& e) { return IsIndexed(e.key, "Drum") && e.value == "1"; });
    if (!drums) continue;
    for (const Entry& entry : instrument->entries) {
      if (!IsIndexed(entry.key, "Key") || IsNumberedList(entry.value)) continue;
      if (const List* list = noteLists.Named(entry.value)) {
        choice.list = list;
        choice.instrument = instrument;
        return choice;
      }
      if (choice.missing.empty()) {
        choice.missing = entry.value;
        choice.missingLine = entry.line;
      }
    }
  }
  return choice;
}

// A list's name (UTF-8) for a message: at most 60 bytes of it.
std::string Quoted(const std::string& name) {
  return "'" + (name.size() > 60 ? CutText(name, 60) + "..." : name) + "'";
}

// How many lists of the file the drum instruments' keys name, through one
// look at each key.
std::size_t DrumListsUsed(const std::vector<const List*>& instruments, const ListIndex& noteLists) {
  std::unordered_set<const List*> used;
  for (const List* instrument : instruments) {
    if (std::none_of(instrument->entries.begin(), instrument->entries.end(),
                     [](const Entry& e) { return IsIndexed(e.key, "Drum") && e.value == "1"; }))
      continue;
    for (const Entry& entry : instrument->entries)
      if (IsIndexed(entry.key, "Key") && !IsNumberedList(entry.value))
        if (const List* list = noteLists.Named(entry.value)) used.insert(list);
  }
  return used.size();
}

// The names of `list` with those of the lists it is based on, its own lines
// first: a note named by a list and by its base keeps the list's name.
// Returns how many lists were read.
std::size_t AddNames(const List& chosen, const ListIndex& noteLists, Utf8Conversion toUtf8,
                     DrumMapInput& map) {
  WarningsOfAKind noBase("BasedOn= lines naming no note-name list of the file");
  WarningsOfAKind noNote("lines skipped whose key is not a note number 0-127");
  WarningsOfAKind hiding("empty entries that hide a base list's name");
  // A note whose entries so far are all empty ("36="), and the first of
  // them: a base list's name for it is hidden, which is said.
  int emptyLine[kNoteCount] = {};
  bool named[kNoteCount] = {};
  const List* emptyIn[kNoteCount] = {};
  std::set<const List*> seen;
  for (const List* list = &chosen; list != nullptr && seen.insert(list).second;) {
    const List* base = nullptr;
    for (const Entry& entry : list->entries) {
      if (SameText(entry.key, "BasedOn")) {
        base = noteLists.Named(entry.value);
        if (base == nullptr && noBase.Count())
          map.warnings.push_back(Line(entry.line) + ": BasedOn=" + std::string(entry.value.substr(0, 60)) +
                                 " names no note-name list of the file");
        continue;
      }
      int note;
      if (!ParseNoteNumber(entry.key, note)) {
        if (noNote.Count())
          map.warnings.push_back(Line(entry.line) + ": " + std::string(entry.key.substr(0, 20)) +
                                 " is not a note number 0-127; the line is skipped");
        continue;
      }
      // A base's name for a note the list names itself is no second name.
      if (list != &chosen && map.entries[note] > 0) {
        if (!named[note] && !entry.value.empty() && hiding.Count())
          map.warnings.push_back(Line(emptyLine[note]) + ": note " + std::to_string(note) + " is empty in " +
                                 Quoted(toUtf8(emptyIn[note]->name)) + ", which hides the name \"" +
                                 CutText(toUtf8(entry.value), 60) + "\" of its base list " +
                                 Quoted(toUtf8(list->name)));
        continue;
      }
      named[note] = named[note] || !entry.value.empty();
      if (entry.value.empty() && emptyLine[note] == 0) {
        emptyLine[note] = entry.line;
        emptyIn[note] = list;
      }
      map.AddBuilt({note, {}, {}, std::nullopt}, toUtf8(entry.value));
    }
    if (base != nullptr && seen.count(base) != 0)
      map.warnings.push_back(Line(base->line) + ": the lists based on each other in a circle are read once");
    list = base;
  }
  noBase.Close(map.warnings);
  noNote.Close(map.warnings);
  hiding.Close(map.warnings);
  return seen.size();
}

}  // namespace

bool LooksLikeInstrumentDefinitions(std::string_view text, std::int32_t) {
  bool first = true;
  for (const std::string_view raw : InputLines(text)) {
    const std::string_view line = Content(raw);
    if (line.empty()) continue;
    if (first) {
      if (line[0] != '.' && !(line[0] == '[' && line.back() == ']')) return false;
      first = false;
    } else if (line.find('=') != std::string_view::npos && line[0] != '[') {
      return true;
    }
  }
  return false;
}

bool ReadInstrumentDefinitions(std::string_view text, const ReadOptions& options, DrumMapInput& map,
                               std::string& reason) {
  map = DrumMapInput();
  map.prefix = NotePrefix::kBracketed;
  std::vector<Section> sections;
  if (!Parse(text, sections, reason)) return false;
  const std::vector<const List*> noteLists = ListsOf(sections, "Note Names");
  const std::vector<const List*> instruments = ListsOf(sections, "Instrument Definitions");
  if (std::none_of(sections.begin(), sections.end(), [](const Section& s) {
        return SameText(s.name, "Note Names") || SameText(s.name, "Instrument Definitions");
      })) {
    reason =
        "an INI file that is no instrument definition: it has no .Note Names and no .Instrument "
        "Definitions section";
    return false;
  }
  map.source.wellFormed = true;
  // Cakewalk reads the file in the ANSI code page; a UTF-8 byte-order mark
  // says it is UTF-8. Names go on in UTF-8 either way.
  const Utf8Conversion toUtf8 = text.substr(0, 3) == "\xEF\xBB\xBF" ? &Utf8AsIs : &Windows1252ToUtf8;
  const ListIndex index(noteLists);
  std::vector<std::string> listNames;
  for (const List* list : noteLists) {
    listNames.push_back(toUtf8(list->name));
    // Each name once, where it first comes (the conversion keeps different
    // names apart).
    if (index.Named(list->name) == list) map.source.lists.push_back(listNames.back());
  }

  const List* chosen = nullptr;
  if (!options.list.empty()) {
    for (std::size_t i = 0; i < noteLists.size() && chosen == nullptr; ++i)
      if (listNames[i] == options.list) chosen = noteLists[i];
    // As Cakewalk, case aside: in every script, not only in ASCII.
    const std::string wanted = FoldedCase(options.list);
    for (std::size_t i = 0; i < noteLists.size() && chosen == nullptr; ++i)
      if (FoldedCase(listNames[i]) == wanted) chosen = noteLists[i];
    if (chosen == nullptr) {
      reason = "no note-name list '" + options.list + "' in the file" +
               (map.source.lists.empty() ? std::string(" (it has none)")
                                         : " (lists: " + JoinedNames(map.source.lists) + ")");
      return false;
    }
  }
  // Which list was taken, where the file offers others: said once, with
  // how to read another (as for a MIDI name document).
  std::string which;
  if (options.list.empty()) {
    const Choice drums = DrumList(instruments, index);
    chosen = drums.list;
    if (chosen == nullptr && !drums.missing.empty() && noteLists.empty()) {
      reason = Line(drums.missingLine) + ": the drum instrument uses the note-name list '" +
               std::string(drums.missing.substr(0, 60)) + "', which the file does not hold";
      return false;
    }
    if (chosen == nullptr && noteLists.empty()) {
      reason = "no note-name list and no drum instrument: the file names no drum sound";
      return false;
    }
    if (chosen == nullptr) {
      chosen = noteLists.front();
      // A file of note names alone needs no word; one whose instruments
      // are none of them drums does.
      if (!instruments.empty() || !drums.missing.empty())
        map.warnings.push_back((drums.missing.empty()
                                    ? std::string("no instrument is a drum instrument")
                                    : Line(drums.missingLine) + ": the drum instrument's list '" +
                                          std::string(drums.missing.substr(0, 60)) + "' is not in the file") +
                               "; the first note-name list, '" + std::string(chosen->name) +
                               "', is read (--list picks another)");
      else
        which = std::to_string(map.source.lists.size()) + " note-name lists; " +
                Quoted(toUtf8(chosen->name)) + ", the first, is read";
    } else if (const std::size_t used = DrumListsUsed(instruments, index); used > 1) {
      which = "the drum instruments use " + std::to_string(used) + " note-name lists; " +
              Quoted(toUtf8(chosen->name)) + ", the first drum instrument's (" +
              Quoted(toUtf8(drums.instrument->name)) + "), is read";
    }
  }
  map.mapName = map.Keep(toUtf8(chosen->name));
  map.source.list = std::string(map.mapName);
  // A file of one list and the lists it is based on offers no other.
  const std::size_t read = AddNames(*chosen, index, toUtf8, map);
  if (!which.empty() && map.source.lists.size() > read)
    map.warnings.push_back(which + " (--show lists them, --list NAME reads another)");
  map.source.found = "the list '" + toUtf8(chosen->name.substr(0, 60)) + "' names no note";
  return true;
}
