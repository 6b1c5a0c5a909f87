#include "readers/note_table.h"

#include <algorithm>
#include <vector>

#include "codec/lines.h"

namespace {

using Row = std::vector<std::string>;

struct Table {
  char separator = '\0';
  std::vector<Row> rows;
  std::vector<int> lineNumbers;  // of each row, 1 for the first line
  int badQuoteLine = 0;          // a quoted field that is not closed
};

// The separator: the first of TAB, semicolon and comma that every line
// that is not empty holds.
char Separator(const std::vector<std::string_view>& lines) {
  for (const char c : {'\t', ';', ','}) {
    bool everyLine = false;
    for (const std::string_view line : lines) {
      if (TrimBlanks(line).empty()) continue;
      everyLine = line.find(c) != std::string_view::npos;
      if (!everyLine) break;
    }
    if (everyLine) return c;
  }
  return '\0';
}

// The fields of a line: quoted ("Kick, dry"; "" for a quote) or up to the
// separator, blanks around them removed.
bool Fields(std::string_view line, char separator, Row& fields) {
  fields.clear();
  for (;;) {
    std::string field;
    std::string_view rest = separator == '\t' ? line : TrimBlanks(line);
    if (!rest.empty() && rest.front() == '"') {
      std::size_t i = 1;
      for (;; ++i) {
        if (i >= rest.size()) return false;
        if (rest[i] != '"') {
          field += rest[i];
        } else if (i + 1 < rest.size() && rest[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          break;
        }
      }
      rest = rest.substr(i + 1);
      const std::size_t next = rest.find(separator);
      fields.push_back(field);
      if (next == std::string_view::npos) return true;
      line = rest.substr(next + 1);
      continue;
    }
    const std::size_t end = line.find(separator);
    fields.emplace_back(TrimBlanks(line.substr(0, end)));
    if (end == std::string_view::npos) return true;
    line = line.substr(end + 1);
  }
}

Table Split(std::string_view text) {
  Table table;
  const std::vector<std::string_view> lines = InputLines(text);
  table.separator = Separator(lines);
  if (table.separator == '\0') return table;
  int number = 0;
  for (const std::string_view line : lines) {
    ++number;
    if (TrimBlanks(line).empty()) continue;
    Row fields;
    if (!Fields(line, table.separator, fields)) {
      table.badQuoteLine = number;
      return table;
    }
    table.rows.push_back(std::move(fields));
    table.lineNumbers.push_back(number);
  }
  return table;
}

bool ParseNote(const std::string& field, std::int32_t octaveOfNote60, int& note) {
  const std::string_view text = TrimBlanks(field);
  return ParseNoteNumber(text, note) || ParseNoteName(text, octaveOfNote60, note);
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool HeadingIs(const std::string& heading, std::initializer_list<const char*> words) {
  const std::string lower = Lower(heading);
  for (const char* word : words)
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

// Where the notes and the names are, and whether the first row is a header.
struct Columns {
  int note = -1;
  int name = -1;
  bool header = false;
  bool nameToTheEnd = false;  // the name is the rest of the row, separators and all
};

bool ColumnHoldsNotes(const Table& table, std::size_t first, std::size_t column, std::int32_t octave) {
  if (first >= table.rows.size()) return false;
  for (std::size_t r = first; r < table.rows.size(); ++r) {
    int note;
    if (column >= table.rows[r].size() || !ParseNote(table.rows[r][column], octave, note)) return false;
  }
  return true;
}

Columns FindColumns(const Table& table, std::int32_t octave) {
  Columns columns;
  if (table.rows.empty()) return columns;
  std::size_t width = 0;
  for (const Row& row : table.rows) width = std::max(width, row.size());
  // A header names its columns: a number anywhere in the first row, or a
  // note in the column of notes, makes it no header.
  bool numberInFirstRow = false;
  for (const std::string& field : table.rows[0]) {
    int number;
    numberInFirstRow = numberInFirstRow || ParseNoteNumber(TrimBlanks(field), number);
  }
  // The first row is a header when the notes are found without it only.
  for (const bool header : {false, true}) {
    const std::size_t first = header ? 1 : 0;
    std::vector<int> candidates;
    for (std::size_t c = 0; c < width; ++c) {
      int note;
      const bool headed =
          !header ||
          (!numberInFirstRow && (c >= table.rows[0].size() || !ParseNote(table.rows[0][c], octave, note)));
      if (headed && ColumnHoldsNotes(table, first, c, octave)) candidates.push_back(static_cast<int>(c));
    }
    if (candidates.empty()) continue;
    columns.header = header;
    columns.note = candidates.front();
    if (header)
      for (const int c : candidates)
        if (static_cast<std::size_t>(c) < table.rows[0].size() &&
            HeadingIs(table.rows[0][static_cast<std::size_t>(c)],
                      {"note", "pitch", "key", "midi", "number"})) {
          columns.note = c;
          break;
        }
    break;
  }
  if (columns.note < 0) return columns;
  const std::size_t first = columns.header ? 1 : 0;
  if (columns.header)
    for (std::size_t c = 0; c < table.rows[0].size(); ++c)
      if (static_cast<int>(c) != columns.note &&
          HeadingIs(table.rows[0][c],
                    {"name", "instrument", "sound", "voice", "drum", "label", "description"})) {
        columns.name = static_cast<int>(c);
        break;
      }
  // Else the first other column that holds text, not only numbers.
  for (std::size_t c = 0; c < width && columns.name < 0; ++c) {
    if (static_cast<int>(c) == columns.note) continue;
    bool text = false;
    for (std::size_t r = first; r < table.rows.size() && !text; ++r) {
      int number;
      text = c < table.rows[r].size() && !table.rows[r][c].empty() &&
             !ParseNoteNumber(TrimBlanks(table.rows[r][c]), number);
    }
    if (text) columns.name = static_cast<int>(c);
  }
  // A name in the last column of a table without more columns than note and
  // name takes the rest of its row: "36,Kick, dry".
  const std::size_t headerWidth = columns.header ? table.rows[0].size() : 2;
  columns.nameToTheEnd = columns.name >= 0 && static_cast<std::size_t>(columns.name) + 1 == headerWidth &&
                         columns.note < columns.name && headerWidth == 2;
  return columns;
}

std::string TableShape(const Table& table) {
  std::size_t width = 0;
  for (const Row& row : table.rows) width = std::max(width, row.size());
  std::string shape =
      "a table of " + std::to_string(table.rows.size()) + " rows and " + std::to_string(width) + " columns";
  if (!table.rows.empty()) {
    std::string first;
    for (const std::string& field : table.rows[0]) {
      if (first.size() > 80) {
        first += ", ...";
        break;
      }
      first += (first.empty() ? "" : ", ") + field;
    }
    shape += " (first row: " + first + ")";
  }
  return shape;
}

// "line N: " for the first row after the first without a note in the
// column that holds the most notes, where the table goes wrong; without a
// note anywhere, the first row after what may be a header.
std::string FirstRowWithoutANote(const Table& table, std::int32_t octave) {
  std::size_t best = 0, bestCount = 0;
  for (std::size_t c = 0; c < 64; ++c) {
    std::size_t count = 0;
    for (const Row& row : table.rows) {
      int note;
      count += c < row.size() && ParseNote(row[c], octave, note) ? 1 : 0;
    }
    if (count > bestCount) {
      best = c;
      bestCount = count;
    }
  }
  // No note anywhere: the first row after what may be a header.
  if (bestCount == 0 && table.rows.size() > 1) return "line " + std::to_string(table.lineNumbers[1]) + ": ";
  for (std::size_t r = 1; r < table.rows.size(); ++r) {
    int note;
    if (best >= table.rows[r].size() || !ParseNote(table.rows[r][best], octave, note))
      return "line " + std::to_string(table.lineNumbers[r]) + ": ";
  }
  return std::string();
}

// A header alone that names a column of notes and one of names ("note,name",
// as the CSV table of a map without names is written): a table of no rows.
bool HeaderAlone(const Table& table) {
  if (table.rows.size() != 1) return false;
  bool notes = false, names = false;
  for (const std::string& field : table.rows[0]) {
    if (HeadingIs(field, {"note", "pitch", "key", "midi", "number"}))
      notes = true;
    else if (HeadingIs(field, {"name", "instrument", "sound", "voice", "drum", "label", "description"}))
      names = true;
  }
  return notes && names;
}

}  // namespace

bool LooksLikeNoteTable(std::string_view text, std::int32_t octaveOfNote60) {
  const Table table = Split(text);
  if (table.separator == '\0' || table.rows.empty()) return false;
  if (table.badQuoteLine != 0) return true;  // refused with the line
  if (FindColumns(table, octaveOfNote60).note >= 0 || HeaderAlone(table)) return true;
  // Rows of the same width are a table even without notes: it is refused as
  // one, never read as a kit.
  if (table.rows.size() < 2) return false;
  for (const Row& row : table.rows)
    if (row.size() != table.rows[0].size()) return false;
  return true;
}

bool ReadNoteTable(std::string_view text, const ReadOptions& options, DrumMapInput& map,
                   std::string& reason) {
  map = DrumMapInput();
  // "[C1]Kick" on note 36 is Kick, as the CSV table writes it.
  map.prefix = NotePrefix::kBracketed;
  if (text.find('\0') != std::string_view::npos) {
    const std::size_t nul = text.find('\0');
    reason =
        "line " +
        std::to_string(1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n')) +
        " holds a NUL byte (is it a text file?)";
    return false;
  }
  const Table table = Split(text);
  if (table.badQuoteLine != 0) {
    reason = "line " + std::to_string(table.badQuoteLine) + ": a quoted field is not closed";
    return false;
  }
  if (table.separator == '\0') {
    reason = "not a table: no separator (TAB, semicolon or comma) on every line";
    return false;
  }
  if (HeaderAlone(table)) {
    map.source.found = "a header alone";
    return true;
  }
  const Columns columns = FindColumns(table, options.octaveOfNote60);
  if (columns.note < 0) {
    reason = FirstRowWithoutANote(table, options.octaveOfNote60) + TableShape(table) +
             ": no column holds a note (0-127 or a name such as C1 or D#2) in every row";
    return false;
  }
  if (columns.name < 0) {
    reason = TableShape(table) + ": notes in column " + std::to_string(columns.note + 1) +
             " but no column of names";
    return false;
  }
  int rows = 0;
  for (std::size_t r = columns.header ? 1 : 0; r < table.rows.size(); ++r) {
    const Row& row = table.rows[r];
    int note;
    ParseNote(row[static_cast<std::size_t>(columns.note)], options.octaveOfNote60, note);
    std::string name;
    const std::size_t at = static_cast<std::size_t>(columns.name);
    for (std::size_t c = at; c < row.size() && (c == at || columns.nameToTheEnd); ++c)
      name +=
          (c == at ? "" : std::string(1, table.separator) + (table.separator == '\t' ? "" : " ")) + row[c];
    ++rows;
    if (!name.empty()) map.Add({note, name, {}, std::nullopt});
  }
  map.source.found = std::to_string(rows) + (rows == 1 ? " row" : " rows") + " without a name";
  return true;
}
