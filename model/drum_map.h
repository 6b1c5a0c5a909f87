// The drum map every reader fills and every writer writes: 128 notes, each
// with its name and the settings, colour and place in the list that some
// format holds. The wizard's 96 pads are one way to fill it (MapFromPads).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codec/utf8_conversion.h"

constexpr int kNoteCount = 128;
constexpr int kPadCount = 96;
constexpr int kFirstPadNote = 24;  // pad k plays note k + 24
constexpr std::size_t kNameMaxBytes = kLongestNameBytes;
constexpr std::size_t kMapNameMaxBytes = 55;

// What the XML drum map stores for channel 10, the writers' default.
constexpr int kDefaultChannel = 9;
// The channel value that plays a note on the track's own channel.
constexpr int kTrackChannel = -1;

// A note's settings beyond its name, as the XML drum map holds them. Unset
// where the input holds none; a writer then writes its default (the note
// itself for the output and display notes, channel 10, not muted, 0).
struct NoteSettings {
  std::optional<int> outputNote;  // 0-127
  std::optional<int> channel;     // 0-15, or kTrackChannel
  std::optional<bool> mute;
  std::optional<int> displayNote;  // 0-127
  std::optional<int> headSymbol;
  std::optional<int> voice;
};

struct MapNote {
  std::string name;  // empty: the note is not named
  NoteSettings settings;
  std::optional<std::uint32_t> colour;  // 0xAARRGGBB, as pitch lists hold it
};

// How the names carry their note in front when "Add note names" wrote them.
enum class NotePrefix {
  kNone,       // never (kit text, tables)
  kBracketed,  // "[C0]Kick"
  kBare,       // "C0Kick" (the binary drum map)
};

// Where the map's name comes from, for the losses of a title: a format
// that holds none loses only a name the input gave.
enum class MapNameFrom {
  kNone,         // a map made in memory (the wizard's, a test's)
  kInput,        // the input's own (a title, a list's or a model's name)
  kCommandLine,  // --name, or a kit's default
  kFileName,     // the input's file name, for an input that names no map
};

// What a document offers besides the map read: a MIDI name document's
// models and note-name lists, and the list read.
struct MapSource {
  std::vector<std::string> models;
  std::vector<std::string> lists;
  std::string list;
  // What the reader found besides names ("3 CC lines, 1 comment line"), for
  // the message about a file that names no note.
  std::string found;
  MapNameFrom nameFrom = MapNameFrom::kNone;
  // The reader found the file to be of its format beyond doubt (an .ins
  // with its sections): a refusal then is about what the file holds, and
  // no other kind of file is suggested.
  bool wellFormed = false;
  // What reading changed, one line for each kind ("2 names are cut to 254
  // bytes"): losses, which --strict refuses as it refuses those of writing.
  std::vector<std::string> losses;
};

struct DrumMap {
  std::string name;  // empty: the input names none
  std::array<MapNote, kNoteCount> notes;
  // The notes in the order the list shows them, when the input gives an
  // order of its own; unset, each writer forms its default order.
  std::optional<std::array<std::uint8_t, kNoteCount>> order;
  // How the names' bytes and the map's name become UTF-8: the wizard's are
  // in the system's code page, a kit is UTF-8 or Windows-1252.
  Utf8Conversion namesToUtf8 = &Windows1252ToUtf8;
  Utf8Conversion nameToUtf8 = &Windows1252ToUtf8;
  MapSource source;
};

// What a writer is asked for besides the map.
struct WriteOptions {
  bool addNoteNames = true;        // "[C0]Kick"
  bool moveEmptyPadsToEnd = true;  // named notes first; false: note order
  std::int32_t octaveOfNote60 = 3;
  // The saved file's name without folder and extension, in UTF-8; empty
  // when there is no file (standard output). The note-name formats take it
  // as their title while the map has no name of its own.
  std::string outputStem;
  // Arrangements by piece (pieces/kit_pieces.h), made by WriteMap
  // (formats/conversion.h) before the writer runs, where the format holds
  // them. The writers never read these: the wizard, which calls its writer
  // itself, links no piece table.
  bool layoutByPiece = false;  // display notes, heads and voices where a note has none
  bool orderByPiece = false;   // the list in kit order
  bool colourByPiece = false;  // one colour for each piece
  // --remap-to's map: the CSV table adds where each note goes in it.
  const DrumMap* remapTo = nullptr;
};

// A map of the 96 pads' names, pad k on note k + 24, with nothing else.
DrumMap MapFromPads(const std::vector<std::string>& pads);

bool IsNamed(const MapNote& note);
// Whether the map names no note and holds no colour or setting of its own:
// nothing to convert.
bool HoldsNothing(const DrumMap& map);
// A name made only of '-' and blanks ("---", a common placeholder) names
// nothing.
bool IsPlaceholder(std::string_view name);
// Each setting that differs from what the writers write without one.
bool HasOwnOutputNote(const MapNote& note, int number);
bool HasOwnChannel(const MapNote& note);
bool HasOwnMute(const MapNote& note);
bool HasOwnDisplayNote(const MapNote& note, int number);
bool HasOwnHeadSymbol(const MapNote& note);
bool HasOwnVoice(const MapNote& note);
