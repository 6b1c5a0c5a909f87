#include "readers/note_table.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "codec/lines.h"

namespace {

// A row: its fields, each a view into the text or into the table's copies
// of quoted fields.
class Row {
 public:
  Row(const std::string_view* fields, std::size_t size) : fields_(fields), size_(size) {}
  std::size_t size() const { return size_; }
  std::string_view operator[](std::size_t i) const { return fields_[i]; }
  const std::string_view* begin() const { return fields_; }
  const std::string_view* end() const { return fields_ + size_; }

 private:
  const std::string_view* fields_;
  std::size_t size_;
};

// The rows' fields one after the other, so that a file of very many fields
// costs a view each, not a string and a row of its own.
struct Table {
  char separator = '\0';
  std::vector<std::string_view> fields;
  std::vector<std::size_t> rowStarts;  // each row's first field
  std::vector<int> lineNumbers;        // of each row, 1 for the first line
  std::deque<std::string> quoted;      // quoted fields with "" in them, unquoted
  int badQuoteLine = 0;                // a quoted field that is not closed

  std::size_t rowCount() const { return rowStarts.size(); }
  Row row(std::size_t r) const {
    const std::size_t end = r + 1 < rowStarts.size() ? rowStarts[r + 1] : fields.size();
    return Row(fields.data() + rowStarts[r], end - rowStarts[r]);
  }
  std::size_t Width() const {
    std::size_t width = 0;
    for (std::size_t r = 0; r < rowCount(); ++r) width = std::max(width, row(r).size());
    return width;
  }
};

// The separator: the first of TAB, semicolon and comma that every line
// that is not empty holds.
char Separator(const InputLines& lines) {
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

// Adds the fields of a line: quoted ("Kick, dry"; "" for a quote) or up to
// the separator, blanks around them removed. False for a quoted field that
// is not closed.
bool AddFields(std::string_view line, Table& table) {
  const char separator = table.separator;
  for (;;) {
    std::string_view rest = separator == '\t' ? line : TrimBlanks(line);
    if (!rest.empty() && rest.front() == '"') {
      std::size_t i = 1;
      bool doubled = false;
      for (;; ++i) {
        if (i >= rest.size()) return false;
        if (rest[i] != '"') continue;
        if (i + 1 < rest.size() && rest[i + 1] == '"') {
          doubled = true;
          ++i;
        } else {
          break;
        }
      }
      std::string_view field = rest.substr(1, i - 1);
      if (doubled) {
        std::string unquoted;
        for (std::size_t j = 0; j < field.size(); ++j) {
          unquoted += field[j];
          if (field[j] == '"') ++j;  // the second of ""
        }
        table.quoted.push_back(std::move(unquoted));
        field = table.quoted.back();
      }
      table.fields.push_back(field);
      rest = rest.substr(i + 1);
      const std::size_t next = rest.find(separator);
      if (next == std::string_view::npos) return true;
      line = rest.substr(next + 1);
      continue;
    }
    const std::size_t end = line.find(separator);
    table.fields.push_back(TrimBlanks(line.substr(0, end)));
    if (end == std::string_view::npos) return true;
    line = line.substr(end + 1);
  }
}

Table Split(std::string_view text) {
  Table table;
  const InputLines lines(text);
  table.separator = Separator(lines);
  if (table.separator == '\0') return table;
  int number = 0;
  for (const std::string_view line : lines) {
    ++number;
    if (TrimBlanks(line).empty()) continue;
    const std::size_t start = table.fields.size();
    if (!AddFields(line, table)) {
      table.fields.resize(start);
      table.badQuoteLine = number;
      return table;
    }
    table.rowStarts.push_back(start);
    table.lineNumbers.push_back(number);
  }
  return table;
}

bool ParseNote(std::string_view field, std::int32_t octaveOfNote60, int& note) {
  const std::string_view text = TrimBlanks(field);
  return ParseNoteNumber(text, note) || ParseNoteName(text, octaveOfNote60, note);
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

bool HeadingIs(std::string_view heading, std::initializer_list<const char*> words) {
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

// Stops at the first row without a note in `column`, so that looking at
// every column costs no more than the table's fields.
bool ColumnHoldsNotes(const Table& table, std::size_t first, std::size_t column, std::int32_t octave) {
  if (first >= table.rowCount()) return false;
  for (std::size_t r = first; r < table.rowCount(); ++r) {
    const Row row = table.row(r);
    int note;
    if (column >= row.size() || !ParseNote(row[column], octave, note)) return false;
  }
  return true;
}

Columns FindColumns(const Table& table, std::int32_t octave) {
  Columns columns;
  if (table.rowCount() == 0) return columns;
  const std::size_t width = table.Width();
  const Row firstRow = table.row(0);
  // A header names its columns: a number anywhere in the first row, or a
  // note in the column of notes, makes it no header.
  bool numberInFirstRow = false;
  for (const std::string_view field : firstRow) {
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
          !header || (!numberInFirstRow && (c >= firstRow.size() || !ParseNote(firstRow[c], octave, note)));
      if (headed && ColumnHoldsNotes(table, first, c, octave)) candidates.push_back(static_cast<int>(c));
    }
    if (candidates.empty()) continue;
    columns.header = header;
    columns.note = candidates.front();
    if (header)
      for (const int c : candidates)
        if (static_cast<std::size_t>(c) < firstRow.size() &&
            HeadingIs(firstRow[static_cast<std::size_t>(c)], {"note", "pitch", "key", "midi", "number"})) {
          columns.note = c;
          break;
        }
    break;
  }
  if (columns.note < 0) return columns;
  const std::size_t first = columns.header ? 1 : 0;
  if (columns.header)
    for (std::size_t c = 0; c < firstRow.size(); ++c)
      if (static_cast<int>(c) != columns.note &&
          HeadingIs(firstRow[c], {"name", "instrument", "sound", "voice", "drum", "label", "description"})) {
        columns.name = static_cast<int>(c);
        break;
      }
  // Else the first other column that holds text, not only numbers: every
  // field looked at once.
  if (columns.name < 0) {
    std::vector<bool> text(width, false);
    for (std::size_t r = first; r < table.rowCount(); ++r) {
      const Row row = table.row(r);
      for (std::size_t c = 0; c < row.size(); ++c) {
        int number;
        if (!text[c]) text[c] = !row[c].empty() && !ParseNoteNumber(TrimBlanks(row[c]), number);
      }
    }
    for (std::size_t c = 0; c < width && columns.name < 0; ++c)
      if (text[c] && static_cast<int>(c) != columns.note) columns.name = static_cast<int>(c);
  }
  // A name in the last column of a table without more columns than note and
  // name takes the rest of its row: "36,Kick, dry".
  const std::size_t headerWidth = columns.header ? firstRow.size() : 2;
  columns.nameToTheEnd = columns.name >= 0 && static_cast<std::size_t>(columns.name) + 1 == headerWidth &&
                         columns.note < columns.name && headerWidth == 2;
  return columns;
}

std::string TableShape(const Table& table) {
  std::string shape = "a table of " + std::to_string(table.rowCount()) + " rows and " +
                      std::to_string(table.Width()) + " columns";
  if (table.rowCount() > 0) {
    std::string first;
    for (const std::string_view field : table.row(0)) {
      if (first.size() > 80) {
        first += ", ...";
        break;
      }
      first += (first.empty() ? "" : ", ") + std::string(field);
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
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
      const Row row = table.row(r);
      int note;
      count += c < row.size() && ParseNote(row[c], octave, note) ? 1 : 0;
    }
    if (count > bestCount) {
      best = c;
      bestCount = count;
    }
  }
  // No note anywhere: the first row after what may be a header.
  if (bestCount == 0 && table.rowCount() > 1) return "line " + std::to_string(table.lineNumbers[1]) + ": ";
  for (std::size_t r = 1; r < table.rowCount(); ++r) {
    const Row row = table.row(r);
    int note;
    if (best >= row.size() || !ParseNote(row[best], octave, note))
      return "line " + std::to_string(table.lineNumbers[r]) + ": ";
  }
  return std::string();
}

// A header alone that names a column of notes and one of names ("note,name",
// as the CSV table of a map without names is written): a table of no rows.
bool HeaderAlone(const Table& table) {
  if (table.rowCount() != 1) return false;
  bool notes = false, names = false;
  for (const std::string_view field : table.row(0)) {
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
  if (table.separator == '\0' || table.rowCount() == 0) return false;
  if (table.badQuoteLine != 0) return true;  // refused with the line
  if (FindColumns(table, octaveOfNote60).note >= 0 || HeaderAlone(table)) return true;
  // Rows of the same width are a table even without notes: it is refused as
  // one, never read as a kit.
  if (table.rowCount() < 2) return false;
  for (std::size_t r = 1; r < table.rowCount(); ++r)
    if (table.row(r).size() != table.row(0).size()) return false;
  return true;
}

bool ReadNoteTable(std::string_view text, const ReadOptions& options, DrumMapInput& map,
                   std::string& reason) {
  map = DrumMapInput();
  // "[C1]Kick" on note 36 is Kick, as the CSV table writes it.
  map.prefix = NotePrefix::kBracketed;
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    reason = "line " + std::to_string(LineNumberAt(text, nul)) + " holds a NUL byte (is it a text file?)";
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
  for (std::size_t r = columns.header ? 1 : 0; r < table.rowCount(); ++r) {
    const Row row = table.row(r);
    int note;
    ParseNote(row[static_cast<std::size_t>(columns.note)], options.octaveOfNote60, note);
    std::string name;
    const std::size_t at = static_cast<std::size_t>(columns.name);
    for (std::size_t c = at; c < row.size() && (c == at || columns.nameToTheEnd); ++c) {
      if (c != at) name += table.separator == '\t' ? "\t" : std::string(1, table.separator) + " ";
      name += row[c];
    }
    ++rows;
    if (!name.empty()) map.AddBuilt({note, {}, {}, std::nullopt}, name);
  }
  map.source.found = std::to_string(rows) + (rows == 1 ? " row" : " rows") + " without a name";
  return true;
}
