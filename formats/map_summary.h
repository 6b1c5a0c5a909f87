// What an input holds, as drummap-export --show prints it and the web page
// shows it: its format, title, models and lists, and a table of its named
// notes with the settings and colour its format holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/conversion.h"

struct TextTable {
  std::vector<std::string> headings;           // "Note", "Key", "Name", the settings held, "Piece"
  std::vector<std::vector<std::string>> rows;  // one per named note, ascending
};

// The named notes of `read` with the columns its format holds: channel 1-16
// or "track", mute "yes", colour "#RRGGBB" (with its alpha first when not
// opaque), and last the piece each name plays ("snare, rimshot"). Key names
// follow `octaveOfNote60`.
TextTable NamedNoteTable(const ReadResult& read, std::int32_t octaveOfNote60);

// The lines --show prints for one input: "format: ...", "title: ...",
// models and lists where the document has them, the table. The input's
// text (title, models, lists, names) has its control characters shown as
// \xNN, so that a name cannot clear or colour the terminal.
std::string MapSummary(const ReadResult& read, std::int32_t octaveOfNote60);

// The table as --show prints it: a line of headings, a line a row, each
// column as wide as its widest cell and two blanks between them.
std::string TableText(const TextTable& table);

// Why an input that names no note is suspect, with what was found; for an
// input not read as a kit, how to read it as one. Empty when it names a
// note. An input that holds nothing else is refused with it; one with
// colours or settings is converted with it as a warning.
std::string NoNoteNames(const ReadResult& read);
