#include "readers/reaper_note_names.h"

#include "codec/lines.h"
#include "model/name_text.h"
#include "model/warnings_of_a_kind.h"

namespace {

enum class LineKind { kEmpty, kComment, kNote, kControl, kOther };

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What a line is; for a note line its number (digits as written) and name,
// for a comment its text.
LineKind Classify(std::string_view line, std::string_view& number, std::string_view& rest) {
  line = TrimBlanks(line);
  if (line.empty()) return LineKind::kEmpty;
  if (line[0] == '#' || line.substr(0, 2) == "//") {
    rest = TrimBlanks(line.substr(line[0] == '#' ? 1 : 2));
    return LineKind::kComment;
  }
  std::size_t digits = 0;
  while (digits < line.size() && IsDigit(line[digits])) ++digits;
  if (digits > 0 && digits < line.size() && IsBlank(line[digits])) {
    number = line.substr(0, digits);
    rest = TrimBlanks(line.substr(digits));
    return LineKind::kNote;
  }
  if (digits > 0 && digits == line.size()) {  // a number without a name
    number = line;
    rest = {};
    return LineKind::kNote;
  }
  if (line.size() > 2 && (line[0] == 'C' || line[0] == 'c') && (line[1] == 'C' || line[1] == 'c') &&
      IsDigit(line[2]))
    return LineKind::kControl;
  return LineKind::kOther;
}

// How a file's lines count: what decides whether it is REAPER's.
struct Shape {
  bool firstIsComment = false;  // its first line that is not empty
  int lines = 0;                // that are not empty
  int notes = 0;                // note lines of a note 0-127
  int odd = 0;                  // the others that are no comment or CC line
};

// A note line of a note out of range is as odd as any other odd line.
bool IsNoteLine(LineKind kind, std::string_view number) {
  int note;
  return kind == LineKind::kNote && ParseNoteNumber(number, note);
}

Shape ShapeOf(std::string_view text) {
  Shape shape;
  for (const std::string_view line : InputLines(text)) {
    std::string_view number, rest;
    const LineKind kind = Classify(line, number, rest);
    if (kind == LineKind::kEmpty) continue;
    if (shape.lines++ == 0) shape.firstIsComment = kind == LineKind::kComment;
    if (IsNoteLine(kind, number))
      ++shape.notes;
    else if (kind == LineKind::kNote || kind == LineKind::kOther)
      ++shape.odd;
  }
  return shape;
}

// Most of the lines that are not empty are note lines: a file with a few
// odd lines (a "[Drums]" header, a typo) is still REAPER's.
bool MostlyNoteLines(const Shape& shape) { return shape.notes * 2 > shape.lines; }

// The line quoted for a warning: at most 40 bytes of it.
std::string Quoted(std::string_view line) {
  const std::string text(TrimBlanks(line));
  return "\"" + (text.size() > 40 ? CutText(text, 40) + "..." : text) + "\"";
}

}  // namespace

ReaperShape LooksLikeReaperNoteNames(std::string_view text) {
  const Shape shape = ShapeOf(text);
  if (shape.firstIsComment || (shape.notes > 0 && shape.odd == 0)) return ReaperShape::kReaper;
  return shape.odd > 0 && MostlyNoteLines(shape) ? ReaperShape::kMostly : ReaperShape::kNone;
}

bool ReadReaperNoteNames(std::string_view text, const ReadOptions&, DrumMapInput& map, std::string& reason) {
  map = DrumMapInput();
  map.prefix = NotePrefix::kBracketed;
  // Odd lines are skipped, with a warning each, where most lines are note
  // lines; else the first one refuses the file.
  const Shape shape = ShapeOf(text);
  const bool skipOddLines = shape.odd > 0 && MostlyNoteLines(shape);
  WarningsOfAKind skipped("lines skipped that are no note, comment or CC line");
  bool header = true;  // no note line yet: a comment here may be the title
  int lineNumber = 0, comments = 0, controls = 0, unnamed = 0;
  for (const std::string_view line : InputLines(text)) {
    ++lineNumber;
    std::string_view number, rest;
    const LineKind kind = Classify(line, number, rest);
    if ((kind == LineKind::kNote || kind == LineKind::kOther) && line.find('\0') != std::string_view::npos) {
      reason = "line " + std::to_string(lineNumber) + " holds a NUL byte (is it a text file?)";
      return false;
    }
    if ((kind == LineKind::kNote || kind == LineKind::kOther) && !IsNoteLine(kind, number)) {
      if (skipOddLines) {
        if (skipped.Count())
          map.warnings.push_back("line " + std::to_string(lineNumber) + ": " + Quoted(line) +
                                 (kind == LineKind::kNote
                                      ? " names a note that is not 0-127"
                                      : " is neither a comment, a note line nor a CC line") +
                                 "; skipped");
        continue;
      }
      reason = "line " + std::to_string(lineNumber) +
               (kind == LineKind::kNote
                    ? ": the note " + std::string(number.substr(0, 10)) + " is not a note number 0-127"
                    : " is neither a comment (# or //), a note line (number, blanks, name) "
                      "nor a CC line");
      return false;
    }
    switch (kind) {
      case LineKind::kEmpty:
      case LineKind::kOther:
        break;
      case LineKind::kControl:
        ++controls;
        break;
      case LineKind::kComment:
        ++comments;
        if (header && map.mapName.empty() && !IsGenericTitle(rest)) map.mapName = rest;
        break;
      case LineKind::kNote: {
        header = false;
        int note;
        ParseNoteNumber(number, note);
        if (!rest.empty()) map.Add({note, rest, {}, std::nullopt});
        if (rest.empty() || IsPlaceholder(std::string(rest))) ++unnamed;
        break;
      }
    }
  }
  skipped.Close(map.warnings);
  if (skipOddLines)
    map.warnings.push_back("read as REAPER note names, as " + std::to_string(shape.notes) + " of its " +
                           std::to_string(shape.lines) +
                           " lines that are not empty are note lines (number, blanks, name); if it is a "
                           "kit, give --from kit");
  auto count = [](int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
  map.source.found = count(comments, "comment line") + ", " + count(controls, "CC line") + ", " +
                     count(unnamed, "note line") + " without a name";
  return true;
}
