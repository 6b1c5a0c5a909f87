// One conversion step each way, by the format table: a file's bytes into a
// drum map (the format found from the content or given), and a map into the
// bytes of a format with what the format cannot hold. The only entry point
// of the fronts (the command line, the web page) into the readers and
// writers; it touches no file.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "codec/input_limit.h"
#include "formats/format_table.h"

struct InputSettings {
  const FormatRow* format = nullptr;  // --from; null: found from the content
  ReadOptions read;
};

struct ReadResult {
  const FormatRow* format = nullptr;  // the format read
  DrumMap map;
  std::vector<std::string> warnings;  // one line each
  // What reading changed (names cut, characters replaced), one line a
  // kind: warnings that --strict refuses.
  std::vector<std::string> losses;
  // Read by its content as another format, naming no note, and readable
  // as a kit (MayBeAKit): a message about it suggests --from kit.
  bool mayBeAKit = false;
};

// Reads a file's bytes. On failure returns false with a one-line reason.
// The names' text is taken as UTF-8 when every name is valid UTF-8, else as
// Windows-1252; the map's name as UTF-8 when it is valid UTF-8.
bool ReadMapBytes(std::string_view bytes, const InputSettings& settings, ReadResult& result,
                  std::string& reason);

struct WriteResult {
  std::string bytes;
  std::vector<std::string> losses;  // what the format cannot hold, one line each
};

// The map's name as drummap-export gives it: --name when given (`name`),
// a kit's "Untitled" (`name` then holds the default), else the one the input
// gives, else the input's file name `stem` (held to 55 bytes, UTF-8).
void NameTheMap(ReadResult& read, const std::string& stem, bool nameGiven, const std::string& name);

// The map in `format`, arranged by piece first where `options` asks
// (formats/piece_arrangement.h).
WriteResult WriteMap(const DrumMap& map, const FormatRow& format, const WriteOptions& options);

// Ardour keeps one device per model: before a MIDI name document is written,
// gives `map` a model that no other document of the same run (`models`)
// has, its title or else the title with " (2)", " (3)", ..., and adds it to
// `models`. Returns the model, UTF-8.
std::string GiveTheDocumentAModelOfItsOwn(DrumMap& map, const WriteOptions& options,
                                          std::set<std::string>& models);

// Whether an input that `read` took by its content for another format may
// be a kit, so that "give --from kit" helps: text of a shape or a file of a
// magic beginning, not found well-formed by its reader, that reads as a kit.
bool MayBeAKit(std::string_view bytes, const ReadResult& read);

// "the binary and the XML drum map, ..., kit text": the formats tried by
// content, for the message about a file that is none of them.
std::string TriedFormats();
