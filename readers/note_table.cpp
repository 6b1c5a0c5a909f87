#include "readers/note_table.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "codec/lines.h"

namespace {

// The fields of one row, one at a time: quoted ("Kick, dry"; "" for a
// quote) or up to the separator, blanks around them removed. A table keeps
// no field: each pass splits its rows again from the text.
class Fields {
 public:
  // `scratch` takes a quoted field with "" in it, unquoted.
  Fields(std::string_view line, char separator, std::string& scratch)
      : line_(line), separator_(separator), scratch_(scratch) {}

  // The next field, valid until the next call; false past the last field
  // and for a quoted field that is not closed (then bad()).
  bool Next(std::string_view& field) {
    if (done_) return false;
    std::size_t start = 0;
    if (separator_ != '\t')
      while (start < line_.size() && IsBlank(line_[start])) ++start;
    if (start < line_.size() && line_[start] == '"') {
      const std::string_view rest = line_.substr(start);
      std::size_t i = 1;
      bool doubled = false;
      for (;; ++i) {
        if (i >= rest.size()) {
          done_ = bad_ = true;
          return false;
        }
        if (rest[i] != '"') continue;
        if (i + 1 < rest.size() && rest[i + 1] == '"') {
          doubled = true;
          ++i;
        } else {
          break;
        }
      }
      field = rest.substr(1, i - 1);
      if (doubled) {
        scratch_.clear();
        for (std::size_t j = 0; j < field.size(); ++j) {
          scratch_ += field[j];
          if (field[j] == '"') ++j;  // the second of ""
        }
        field = scratch_;
      }
      // Whatever follows the closing quote up to the separator is left out.
      const std::size_t next = rest.find(separator_, i + 1);
      if (next == std::string_view::npos)
        done_ = true;
      else
        line_ = rest.substr(next + 1);
      return true;
    }
    const std::size_t end = line_.find(separator_);
    field = TrimBlanks(line_.substr(0, end));
    if (end == std::string_view::npos)
      done_ = true;
    else
      line_ = line_.substr(end + 1);
    return true;
  }

  bool bad() const { return bad_; }

 private:
  std::string_view line_;
  char separator_;
  std::string& scratch_;
  bool done_ = false;
  bool bad_ = false;
};

// The rows of a text: its lines that are not blank, with their numbers (1
// for the first line). `each(line, number)` returns false to stop.
template <typename Each>
void ForEachRow(std::string_view text, Each each) {
  int number = 0;
  for (const std::string_view line : InputLines(text)) {
    ++number;
    if (TrimBlanks(line).empty()) continue;
    if (!each(line, number)) return;
  }
}

bool ParseNote(std::string_view field, std::int32_t octaveOfNote60, int& note) {
  const std::string_view text = TrimBlanks(field);
  return ParseNoteNumber(text, note) || ParseNoteName(text, octaveOfNote60, note);
}

// A field of text, not only a number: a column of them may hold the names.
bool IsText(std::string_view field) {
  int number;
  return !field.empty() && !ParseNoteNumber(TrimBlanks(field), number);
}

// What one pass over the rows learns of a table: its shape, and of each
// column whether it holds notes and text, a bit a column, not a field a
// row, so that a table of tiny rows costs no more than its widest row.
struct Table {
  std::string_view text;
  char separator = '\0';
  std::size_t rowCount = 0;
  std::size_t width = 0;          // of the widest row
  std::string_view firstRow;      // the first row's line
  std::size_t firstRowSize = 0;   // its fields
  bool sameWidths = true;         // every row as wide as the first
  int badQuoteLine = 0;           // a quoted field that is not closed
  bool numberInFirstRow = false;  // a note number in a field of the first row
  std::vector<bool> noteInFirstRow, textInFirstRow;
  // Of the rows after the first: columns with a note in every row (as many
  // as the narrowest row has), and columns with text in a row.
  std::vector<bool> notesAfterFirst, textAfterFirst;
  mutable std::string scratch;  // a quoted field unquoted, while a row is split

  // Calls each(c, field) for the fields of `line` until it returns false.
  template <typename Each>
  void ForEachField(std::string_view line, Each each) const {
    Fields fields(line, separator, scratch);
    std::string_view field;
    for (std::size_t c = 0; fields.Next(field); ++c)
      if (!each(c, field)) return;
  }
};

// The rows split by `separator`, while every line that is not blank holds
// it; false when one does not, or when no line is other than blank.
bool SplitBy(std::string_view text, char separator, std::int32_t octave, Table& table) {
  table = Table();
  table.text = text;
  table.separator = separator;
  bool anyRow = false, everyLine = true;
  ForEachRow(text, [&](std::string_view line, int number) {
    anyRow = true;
    everyLine = line.find(separator) != std::string_view::npos;
    if (!everyLine) return false;
    if (table.badQuoteLine != 0) return true;  // only the separator is looked for after it
    Fields fields(line, separator, table.scratch);
    std::string_view field;
    std::size_t c = 0;
    const bool first = table.rowCount == 0;
    for (; fields.Next(field); ++c) {
      int note;
      if (first) {
        table.noteInFirstRow.push_back(ParseNote(field, octave, note));
        table.textInFirstRow.push_back(IsText(field));
        table.numberInFirstRow = table.numberInFirstRow || ParseNoteNumber(TrimBlanks(field), note);
        continue;
      }
      if (table.rowCount == 1 && c == table.notesAfterFirst.size()) {
        // The second row gives the columns that may hold notes.
        table.notesAfterFirst.push_back(ParseNote(field, octave, note));
      } else if (c < table.notesAfterFirst.size() && table.notesAfterFirst[c]) {
        table.notesAfterFirst[c] = ParseNote(field, octave, note);
      }
      if (c >= table.textAfterFirst.size()) table.textAfterFirst.resize(c + 1, false);
      if (!table.textAfterFirst[c]) table.textAfterFirst[c] = IsText(field);
    }
    if (fields.bad()) {
      table.badQuoteLine = number;
      return true;
    }
    if (first) {
      table.firstRow = line;
      table.firstRowSize = c;
    } else {
      if (c < table.notesAfterFirst.size()) table.notesAfterFirst.resize(c);
      table.sameWidths = table.sameWidths && c == table.firstRowSize;
    }
    table.width = std::max(table.width, c);
    ++table.rowCount;
    return true;
  });
  return anyRow && everyLine;
}

// The separator is the first of TAB, semicolon and comma that every line
// that is not empty holds: a line without it stops the split by it.
Table Split(std::string_view text, std::int32_t octave) {
  Table table;
  for (const char separator : {'\t', ';', ','})
    if (SplitBy(text, separator, octave, table)) return table;
  table = Table();
  table.text = text;
  return table;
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

// Whether column c holds a note in every row from the first or, with a
// header, from the second.
bool ColumnHoldsNotes(const Table& table, bool header, std::size_t c) {
  if (table.rowCount < (header ? 2u : 1u)) return false;
  const bool after = table.rowCount < 2 || (c < table.notesAfterFirst.size() && table.notesAfterFirst[c]);
  return after && (header || (c < table.firstRowSize && table.noteInFirstRow[c]));
}

Columns FindColumns(const Table& table) {
  Columns columns;
  if (table.rowCount == 0) return columns;
  // A header names its columns: a number anywhere in the first row, or a
  // note in the column of notes, makes it no header.
  // The first row is a header when the notes are found without it only.
  for (const bool header : {false, true}) {
    const auto candidate = [&](std::size_t c) {
      const bool headed =
          !header || (!table.numberInFirstRow && (c >= table.firstRowSize || !table.noteInFirstRow[c]));
      return headed && ColumnHoldsNotes(table, header, c);
    };
    // Only the columns that the rows after the first hold can hold notes.
    const std::size_t end = table.rowCount < 2 ? table.width : table.notesAfterFirst.size();
    int front = -1;
    for (std::size_t c = 0; c < end && front < 0; ++c)
      if (candidate(c)) front = static_cast<int>(c);
    if (front < 0) continue;
    columns.header = header;
    columns.note = front;
    if (header)
      table.ForEachField(table.firstRow, [&](std::size_t c, std::string_view field) {
        if (!candidate(c) || !HeadingIs(field, {"note", "pitch", "key", "midi", "number"})) return true;
        columns.note = static_cast<int>(c);
        return false;
      });
    break;
  }
  if (columns.note < 0) return columns;
  if (columns.header)
    table.ForEachField(table.firstRow, [&](std::size_t c, std::string_view field) {
      if (static_cast<int>(c) == columns.note ||
          !HeadingIs(field, {"name", "instrument", "sound", "voice", "drum", "label", "description"}))
        return true;
      columns.name = static_cast<int>(c);
      return false;
    });
  // Else the first other column that holds text, not only numbers.
  if (columns.name < 0)
    for (std::size_t c = 0; c < table.width && columns.name < 0; ++c) {
      const bool text = (c < table.textAfterFirst.size() && table.textAfterFirst[c]) ||
                        (!columns.header && c < table.firstRowSize && table.textInFirstRow[c]);
      if (text && static_cast<int>(c) != columns.note) columns.name = static_cast<int>(c);
    }
  // A name in the last column of a table without more columns than note and
  // name takes the rest of its row: "36,Kick, dry".
  const std::size_t headerWidth = columns.header ? table.firstRowSize : 2;
  columns.nameToTheEnd = columns.name >= 0 && static_cast<std::size_t>(columns.name) + 1 == headerWidth &&
                         columns.note < columns.name && headerWidth == 2;
  return columns;
}

std::string TableShape(const Table& table) {
  std::string shape = "a table of " + std::to_string(table.rowCount) + " rows and " +
                      std::to_string(table.width) + " columns";
  if (table.rowCount > 0) {
    std::string first;
    table.ForEachField(table.firstRow, [&](std::size_t, std::string_view field) {
      if (first.size() > 80) {
        first += ", ...";
        return false;
      }
      first += (first.empty() ? "" : ", ") + std::string(field);
      return true;
    });
    shape += " (first row: " + first + ")";
  }
  return shape;
}

// "line N: " for the first row after the first without a note in the
// column that holds the most notes, where the table goes wrong; without a
// note anywhere, the first row after what may be a header.
std::string FirstRowWithoutANote(const Table& table, std::int32_t octave) {
  constexpr std::size_t kColumns = 64;
  std::size_t counts[kColumns] = {};
  ForEachRow(table.text, [&](std::string_view line, int) {
    table.ForEachField(line, [&](std::size_t c, std::string_view field) {
      if (c >= kColumns) return false;
      int note;
      counts[c] += ParseNote(field, octave, note) ? 1 : 0;
      return true;
    });
    return true;
  });
  std::size_t best = 0, bestCount = 0;
  for (std::size_t c = 0; c < kColumns; ++c)
    if (counts[c] > bestCount) {
      best = c;
      bestCount = counts[c];
    }
  // No note anywhere: the first row after what may be a header.
  std::size_t r = 0;
  int line = 0;
  ForEachRow(table.text, [&](std::string_view row, int number) {
    if (r++ == 0) return true;
    if (bestCount == 0) {
      line = number;
      return false;
    }
    bool note = false;
    table.ForEachField(row, [&](std::size_t c, std::string_view field) {
      if (c < best) return true;
      int value;
      note = ParseNote(field, octave, value);
      return false;
    });
    if (!note) line = number;
    return note;
  });
  return line > 0 ? "line " + std::to_string(line) + ": " : std::string();
}

// A header alone that names a column of notes and one of names ("note,name",
// as the CSV table of a map without names is written): a table of no rows.
bool HeaderAlone(const Table& table) {
  if (table.rowCount != 1) return false;
  bool notes = false, names = false;
  table.ForEachField(table.firstRow, [&](std::size_t, std::string_view field) {
    if (HeadingIs(field, {"note", "pitch", "key", "midi", "number"}))
      notes = true;
    else if (HeadingIs(field, {"name", "instrument", "sound", "voice", "drum", "label", "description"}))
      names = true;
    return true;
  });
  return notes && names;
}

}  // namespace

bool LooksLikeNoteTable(std::string_view text, std::int32_t octaveOfNote60) {
  const Table table = Split(text, octaveOfNote60);
  if (table.separator == '\0' || table.rowCount == 0) return false;
  if (table.badQuoteLine != 0) return true;  // refused with the line
  if (FindColumns(table).note >= 0 || HeaderAlone(table)) return true;
  // Rows of the same width are a table even without notes: it is refused as
  // one, never read as a kit.
  return table.rowCount >= 2 && table.sameWidths;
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
  const Table table = Split(text, options.octaveOfNote60);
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
  const Columns columns = FindColumns(table);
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
  const std::size_t noteAt = static_cast<std::size_t>(columns.note);
  const std::size_t nameAt = static_cast<std::size_t>(columns.name);
  std::string built;  // a name unquoted, or of several fields joined again
  int rows = 0;
  ForEachRow(text, [&](std::string_view line, int) {
    if (rows++ == 0 && columns.header) return true;
    int note = 0;
    std::string_view name;
    bool isBuilt = false;
    table.ForEachField(line, [&](std::size_t c, std::string_view field) {
      if (c == noteAt) ParseNote(field, options.octaveOfNote60, note);
      if (c == nameAt) {
        name = field;
        // A field unquoted into the scratch goes with the next field.
        if (field.data() == table.scratch.data()) {
          built.assign(field);
          name = built;
          isBuilt = true;
        }
      } else if (c > nameAt && columns.nameToTheEnd) {
        if (!isBuilt) built.assign(name);  // a view into the text until now
        isBuilt = true;
        built += table.separator;
        if (table.separator != '\t') built += ' ';
        built += field;
        name = built;
      }
      return c < std::max(noteAt, nameAt) || columns.nameToTheEnd;
    });
    if (name.empty()) return true;
    if (isBuilt)
      map.AddBuilt({note, {}, {}, std::nullopt}, name);
    else
      map.Add({note, name, {}, std::nullopt});
    return true;
  });
  if (columns.header) --rows;
  map.source.found = std::to_string(rows) + (rows == 1 ? " row" : " rows") + " without a name";
  return true;
}
