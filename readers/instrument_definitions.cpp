#include "readers/instrument_definitions.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "codec/case_fold.h"
#include "codec/input_limit.h"
#include "codec/lines.h"
#include "codec/utf8_conversion.h"
#include "model/name_text.h"
#include "model/notes_to_map.h"
#include "model/warnings_of_a_kind.h"

namespace {

// Whether `toUtf8` gives `text` back as it is: ASCII, or UTF-8 read as
// UTF-8.
bool ConvertsAsItIs(std::string_view text, Utf8Conversion toUtf8) {
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return true;
  return toUtf8 == &Utf8AsIs && IsValidUtf8(text);
}

std::string Line(int line) { return "line " + std::to_string(line); }

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Folded(x) == Folded(y); });
}

// The order of names when case does not count (ASCII), and then, unless
// `foldedOnly`, when it does: below 0, 0 or above 0.
int Compare(std::string_view a, std::string_view b, bool foldedOnly) {
  const std::size_t shorter = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < shorter; ++i) {
    const auto x = static_cast<unsigned char>(Folded(a[i]));
    const auto y = static_cast<unsigned char>(Folded(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return foldedOnly ? 0 : a.compare(b);
}

// A line without its comment and the blanks around what is left.
std::string_view Content(std::string_view line) { return TrimBlanks(line.substr(0, line.find(';'))); }

enum class Kind { kNothing, kSection, kList, kUnclosedList, kEntry };

// What a line is: ".Section", "[List]", "key=value" or nothing to read.
struct ParsedLine {
  Kind kind = Kind::kNothing;
  std::string_view name;  // of the section or list; the key of an entry
  std::string_view value;
};

ParsedLine Parsed(std::string_view raw) {
  const std::string_view line = Content(raw);
  if (line.empty()) return {};
  if (line[0] == '.') return {Kind::kSection, TrimBlanks(line.substr(1)), {}};
  if (line[0] == '[') {
    const std::size_t close = line.rfind(']');
    if (close == std::string_view::npos) return {Kind::kUnclosedList, {}, {}};
    return {Kind::kList, TrimBlanks(line.substr(1, close - 1)), {}};
  }
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return {};
  return {Kind::kEntry, TrimBlanks(line.substr(0, equals)), TrimBlanks(line.substr(equals + 1))};
}

enum class Section { kNone, kOther, kNoteNames, kInstruments };

// The lines of the text (past a byte-order mark) from a given line on,
// each parsed, with its number and the section it is in. An entry counts
// only within a list: lines that are none of these (no '=', or before the
// first list of a section) are left alone, as Cakewalk does.
class Walk {
 public:
  Walk(std::string_view body, std::size_t at, int number, Section section, bool inList)
      : body_(body), at_(body, at), number_(number), section_(section), inList_(inList) {}

  bool Next() {
    if (at_ == InputLines::Iterator()) return false;
    raw_ = *at_;
    ++at_;
    ++number_;
    line_ = Parsed(raw_);
    if (line_.kind == Kind::kSection) {
      section_ = SameText(line_.name, "Note Names")               ? Section::kNoteNames
                 : SameText(line_.name, "Instrument Definitions") ? Section::kInstruments
                                                                  : Section::kOther;
      inList_ = false;
    } else if (line_.kind == Kind::kList) {
      if (section_ == Section::kNone) section_ = Section::kOther;
      inList_ = true;
    } else if (line_.kind == Kind::kEntry && !inList_) {
      line_ = {};
    }
    return true;
  }

  // The next line of a list's entries; false at its end.
  bool NextEntry() { return Next() && line_.kind != Kind::kSection && line_.kind != Kind::kList; }

  std::string_view raw() const { return raw_; }
  const ParsedLine& line() const { return line_; }
  int number() const { return number_; }
  Section section() const { return section_; }
  std::uint32_t Offset(std::string_view part) const {
    return static_cast<std::uint32_t>(part.data() - body_.data());
  }

 private:
  std::string_view body_;
  InputLines::Iterator at_;
  std::string_view raw_;
  ParsedLine line_;
  int number_;
  Section section_;
  bool inList_;
};

// The entries of the list whose name, `size` bytes long, is at `name` on
// line `line`: the lines after that one.
Walk EntriesAfter(std::string_view body, std::size_t name, std::size_t size, int line) {
  std::size_t at = name + size;
  while (at < body.size() && body[at] != '\n' && body[at] != '\r') ++at;
  return Walk(body, at + LineEndLength(body, at), line, Section::kOther, true);
}

// A list found again in the text by its name's place (the text is at most
// kInputFileMaxBytes long): a drum instrument (a list of the .Instrument
// Definitions sections with a "Drum[...]=1" line), or a note-name list.
struct ListPlace {
  std::uint32_t name;
  std::uint32_t size;
  std::int32_t line;
};

struct NoteList : ListPlace {
  // On the first of lists whose names differ only in case, as sorted: the
  // first of them in the file.
  std::uint32_t firstFolded;
};

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Lists found by name, as Cakewalk finds them: the first in file order of
// that name, else the first of that name but for case. Sorted once, by name
// without case, then with case, then place in the file, so that each key
// and BasedOn= line looks its list up in logarithmic time, whatever the
// number of lists. A list is known by its place in this order.
class ListIndex {
 public:
  ListIndex(std::string_view body, std::vector<NoteList> lists) : body_(body), lists_(std::move(lists)) {
    lists_.shrink_to_fit();
    std::sort(lists_.begin(), lists_.end(), [this](const NoteList& a, const NoteList& b) {
      const int order = Compare(Name(a), Name(b), false);
      return order != 0 ? order < 0 : a.name < b.name;
    });
    for (std::size_t group = 0; group < lists_.size();) {
      std::size_t first = group, end = group + 1;
      for (; end < lists_.size() && Compare(Name(lists_[end]), Name(lists_[group]), true) == 0; ++end)
        if (lists_[end].name < lists_[first].name) first = end;
      lists_[group].firstFolded = static_cast<std::uint32_t>(first);
      group = end;
    }
  }

  std::size_t size() const { return lists_.size(); }
  const NoteList& operator[](std::size_t list) const { return lists_[list]; }
  std::string_view Name(std::size_t list) const { return Name(lists_[list]); }

  std::size_t Named(std::string_view name) const {
    const auto exact = std::lower_bound(
        lists_.begin(), lists_.end(), name,
        [this](const NoteList& list, std::string_view n) { return Compare(Name(list), n, false) < 0; });
    if (exact != lists_.end() && Name(*exact) == name)
      return static_cast<std::size_t>(exact - lists_.begin());
    const auto folded = std::lower_bound(
        lists_.begin(), lists_.end(), name,
        [this](const NoteList& list, std::string_view n) { return Compare(Name(list), n, true) < 0; });
    if (folded != lists_.end() && SameText(Name(*folded), name)) return folded->firstFolded;
    return kNone;
  }

  // The first list of each name, in file order. Only these are ever found
  // by name.
  std::vector<std::uint32_t> FirstsInFileOrder() const {
    std::size_t names = 0;
    for (std::size_t i = 0; i < lists_.size(); ++i) names += i == 0 || Name(i) != Name(i - 1) ? 1 : 0;
    std::vector<std::uint32_t> firsts;
    firsts.reserve(names);
    for (std::size_t i = 0; i < lists_.size(); ++i)
      if (i == 0 || Name(i) != Name(i - 1)) firsts.push_back(static_cast<std::uint32_t>(i));
    std::sort(firsts.begin(), firsts.end(),
              [this](std::uint32_t a, std::uint32_t b) { return lists_[a].name < lists_[b].name; });
    return firsts;
  }

  // The lines of the list's entries.
  Walk EntriesOf(std::size_t list) const {
    return EntriesAfter(body_, lists_[list].name, lists_[list].size, lists_[list].line);
  }

 private:
  std::string_view Name(const NoteList& list) const { return body_.substr(list.name, list.size); }

  std::string_view body_;
  std::vector<NoteList> lists_;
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
  std::size_t list = kNone;
  std::string_view instrument;  // the name of the drum instrument that uses it
  std::string_view missing;     // a list a drum instrument names that the file lacks
  int missingLine = 0;
  std::size_t used = 0;  // how many lists of the file the drum instruments' keys name
};

// The list of the first drum instrument whose keys name a list of the
// file, and how many lists the drum instruments' keys name, through one
// look at each key.
Choice DrumList(std::string_view body, const std::vector<ListPlace>& drums, const ListIndex& noteLists) {
  Choice choice;
  std::vector<bool> used(noteLists.size());
  for (const ListPlace& instrument : drums) {
    for (Walk entries = EntriesAfter(body, instrument.name, instrument.size, instrument.line);
         entries.NextEntry();) {
      const ParsedLine& entry = entries.line();
      if (entry.kind != Kind::kEntry || !IsIndexed(entry.name, "Key") || IsNumberedList(entry.value))
        continue;
      if (const std::size_t list = noteLists.Named(entry.value); list != kNone) {
        if (!used[list]) ++choice.used;
        used[list] = true;
        if (choice.list == kNone) {
          choice.list = list;
          choice.instrument = body.substr(instrument.name, instrument.size);
        }
      } else if (choice.list == kNone && choice.missing.empty()) {
        choice.missing = entry.value;
        choice.missingLine = entries.number();
      }
    }
  }
  return choice;
}

// A list's name (UTF-8) for a message: at most 60 bytes of it.
std::string Quoted(const std::string& name) {
  return "'" + (name.size() > 60 ? CutText(name, 60) + "..." : name) + "'";
}

// The names of `chosen` with those of the lists it is based on, its own
// lines first: a note named by a list and by its base keeps the list's
// name. Returns how many lists were read.
std::size_t AddNames(std::size_t chosen, const ListIndex& noteLists, Utf8Conversion toUtf8,
                     DrumMapInput& map) {
  WarningsOfAKind noBase("BasedOn= lines naming no note-name list of the file");
  WarningsOfAKind noNote("lines skipped whose key is not a note number 0-127");
  WarningsOfAKind hiding("empty entries that hide a base list's name");
  // A note whose entries so far are all empty ("36="), and the first of
  // them: a base list's name for it is hidden, which is said.
  int emptyLine[kNoteCount] = {};
  bool named[kNoteCount] = {};
  std::size_t emptyIn[kNoteCount] = {};
  std::vector<bool> seen(noteLists.size());
  std::size_t read = 0;
  for (std::size_t list = chosen; list != kNone && !seen[list];) {
    seen[list] = true;
    ++read;
    std::size_t base = kNone;
    for (Walk entries = noteLists.EntriesOf(list); entries.NextEntry();) {
      const ParsedLine& entry = entries.line();
      if (entry.kind != Kind::kEntry) continue;
      if (SameText(entry.name, "BasedOn")) {
        base = noteLists.Named(entry.value);
        if (base == kNone && noBase.Count())
          map.warnings.push_back(Line(entries.number()) +
                                 ": BasedOn=" + std::string(entry.value.substr(0, 60)) +
                                 " names no note-name list of the file");
        continue;
      }
      int note;
      if (!ParseNoteNumber(entry.name, note)) {
        if (noNote.Count())
          map.warnings.push_back(Line(entries.number()) + ": " + std::string(entry.name.substr(0, 20)) +
                                 " is not a note number 0-127; the line is skipped");
        continue;
      }
      // A base's name for a note the list names itself is no second name.
      if (list != chosen && map.entries[note] > 0) {
        if (!named[note] && !entry.value.empty() && hiding.Count())
          map.warnings.push_back(Line(emptyLine[note]) + ": note " + std::to_string(note) + " is empty in " +
                                 Quoted(toUtf8(noteLists.Name(emptyIn[note]))) + ", which hides the name \"" +
                                 CutText(toUtf8(entry.value), 60) + "\" of its base list " +
                                 Quoted(toUtf8(noteLists.Name(list))));
        continue;
      }
      named[note] = named[note] || !entry.value.empty();
      if (entry.value.empty() && emptyLine[note] == 0) {
        emptyLine[note] = entries.number();
        emptyIn[note] = list;
      }
      if (ConvertsAsItIs(entry.value, toUtf8))
        map.Add({note, entry.value, {}, std::nullopt});  // a view into the file's text
      else
        map.AddBuilt({note, {}, {}, std::nullopt}, toUtf8(entry.value));
    }
    if (base != kNone && seen[base])
      map.warnings.push_back(Line(noteLists[base].line) +
                             ": the lists based on each other in a circle are read once");
    list = base;
  }
  noBase.Close(map.warnings);
  noNote.Close(map.warnings);
  hiding.Close(map.warnings);
  return read;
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
  // Places in the text are 32-bit; the conversion refuses anything near that
  // long before a reader sees it.
  static_assert(kInputFileMaxBytes < 0xFFFFFFFFu, "places in the text are 32-bit");
  if (text.size() > kInputFileMaxBytes) {
    reason =
        "larger than " + std::to_string(kInputFileMaxBytes / (1024 * 1024)) + " MiB, more than any drum map";
    return false;
  }
  // The lines as InputLines reads them: past a UTF-8 byte-order mark.
  const bool utf8 = text.substr(0, 3) == "\xEF\xBB\xBF";
  const std::string_view body = utf8 ? text.substr(3) : text;
  // One pass that keeps the note-name lists and the drum instruments, each
  // by its name's place.
  std::vector<NoteList> lists;
  std::vector<ListPlace> drums;
  std::string_view first;  // the name of the first note-name list
  bool instruments = false, sections = false;
  ListPlace instrument{};  // the instrument whose entries are read
  bool inInstrument = false, drumsFound = false;
  for (Walk walk(body, 0, 0, Section::kNone, false); walk.Next();) {
    if (walk.raw().find('\0') != std::string_view::npos) {
      reason = Line(walk.number()) + " holds a NUL byte (is it a text file?)";
      return false;
    }
    const ParsedLine& line = walk.line();
    switch (line.kind) {
      case Kind::kNothing:
        break;
      case Kind::kUnclosedList:
        reason = Line(walk.number()) + ": the list's name has no closing ]";
        return false;
      case Kind::kSection:
        sections =
            sections || walk.section() == Section::kNoteNames || walk.section() == Section::kInstruments;
        inInstrument = false;
        break;
      case Kind::kEntry:
        if (inInstrument && !drumsFound && IsIndexed(line.name, "Drum") && line.value == "1") {
          drums.push_back(instrument);
          drumsFound = true;
        }
        break;
      case Kind::kList:
        const ListPlace place{walk.Offset(line.name), static_cast<std::uint32_t>(line.name.size()),
                              walk.number()};
        inInstrument = walk.section() == Section::kInstruments;
        if (inInstrument) {
          instruments = true;
          instrument = place;
          drumsFound = false;
        } else if (walk.section() == Section::kNoteNames) {
          if (lists.empty()) first = line.name;
          lists.push_back({place, 0});
        }
        break;
    }
  }
  if (!sections) {
    reason =
        "an INI file that is no instrument definition: it has no .Note Names and no .Instrument "
        "Definitions section";
    return false;
  }
  map.source.wellFormed = true;
  // Cakewalk reads the file in the ANSI code page; a UTF-8 byte-order mark
  // says it is UTF-8. Names go on in UTF-8 either way.
  const Utf8Conversion toUtf8 = utf8 ? &Utf8AsIs : &Windows1252ToUtf8;
  const ListIndex index(body, std::move(lists));
  // Each name once, where it first comes (the conversion keeps different
  // names apart).
  std::vector<std::uint32_t> firsts = index.FirstsInFileOrder();
  map.source.lists.reserve(firsts.size());
  for (const std::uint32_t list : firsts) {
    // Without the room a conversion leaves.
    const std::string_view name = index.Name(list);
    map.source.lists.push_back(ConvertsAsItIs(name, toUtf8) ? std::string(name) : toUtf8(name));
    map.source.lists.back().shrink_to_fit();
  }

  std::size_t chosen = kNone;
  if (!options.list.empty()) {
    // The first list of a name in file order: one of `firsts`.
    const std::vector<std::string>& names = map.source.lists;
    auto at = static_cast<std::size_t>(std::find(names.begin(), names.end(), options.list) - names.begin());
    // As Cakewalk, case aside: in every script, not only in ASCII.
    const std::string wanted = FoldedCase(options.list);
    for (std::size_t i = 0; i < names.size() && at == names.size(); ++i)
      if (FoldedCase(names[i]) == wanted) at = i;
    if (at == names.size()) {
      reason = "no note-name list '" + options.list + "' in the file" +
               (names.empty() ? std::string(" (it has none)") : " (lists: " + JoinedNames(names) + ")");
      return false;
    }
    chosen = firsts[at];
  }
  firsts = std::vector<std::uint32_t>();
  // Which list was taken, where the file offers others: said once, with
  // how to read another (as for a MIDI name document).
  std::string which;
  if (options.list.empty()) {
    const Choice drum = DrumList(body, drums, index);
    chosen = drum.list;
    if (chosen == kNone && !drum.missing.empty() && index.size() == 0) {
      reason = Line(drum.missingLine) + ": the drum instrument uses the note-name list '" +
               std::string(drum.missing.substr(0, 60)) + "', which the file does not hold";
      return false;
    }
    if (chosen == kNone && index.size() == 0) {
      reason = "no note-name list and no drum instrument: the file names no drum sound";
      return false;
    }
    if (chosen == kNone) {
      chosen = index.Named(first);
      // A file of note names alone needs no word; one whose instruments
      // are none of them drums does.
      if (instruments || !drum.missing.empty())
        map.warnings.push_back(
            (drum.missing.empty() ? std::string("no instrument is a drum instrument")
                                  : Line(drum.missingLine) + ": the drum instrument's list '" +
                                        std::string(drum.missing.substr(0, 60)) + "' is not in the file") +
            "; the first note-name list, '" + std::string(first) + "', is read (--list picks another)");
      else
        which = std::to_string(map.source.lists.size()) + " note-name lists; " + Quoted(toUtf8(first)) +
                ", the first, is read";
    } else if (drum.used > 1) {
      which = "the drum instruments use " + std::to_string(drum.used) + " note-name lists; " +
              Quoted(toUtf8(index.Name(chosen))) + ", the first drum instrument's (" +
              Quoted(toUtf8(drum.instrument)) + "), is read";
    }
  }
  const std::string_view name = index.Name(chosen);
  map.mapName = map.Keep(toUtf8(name));
  map.source.list = std::string(map.mapName);
  // A file of one list and the lists it is based on offers no other.
  const std::size_t read = AddNames(chosen, index, toUtf8, map);
  if (!which.empty() && map.source.lists.size() > read)
    map.warnings.push_back(which + " (--show lists them, --list NAME reads another)");
  map.source.found = "the list '" + toUtf8(name.substr(0, 60)) + "' names no note";
  return true;
}
