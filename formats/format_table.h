// Every format drummap-export reads or writes, in one table: its names, how
// it is found from a file's content, its reader and writer, what it holds,
// and how the options dialog offers it. The command line, the dialog and
// the web page all read this table: a new format is one reader, one writer
// and one row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/drum_map.h"
#include "model/drum_map_input.h"
#include "model/map_losses.h"

enum class DrumMapFormat : std::int32_t {
  kXml = 0,                    // the XML drum map of the newer sequencer editions
  kBinary = 1,                 // the fixed-size binary .drm drum map of the older edition
  kMidiNameDocument = 2,       // MIDI name document (.midnam): Ardour, Digital Performer and others
  kReaperNoteNames = 3,        // REAPER's note names (.txt)
  kPitchList = 4,              // Studio One's pitch list (.pitchlist)
  kKit = 5,                    // kit text: one pad name a line (read only)
  kTable = 6,                  // CSV or TSV table of note and name (read only)
  kInstrumentDefinitions = 7,  // Cakewalk's instrument definitions (.ins)
  kSfzKeyLabels = 8,           // SFZ key labels (label_keyN) for SFZ players (.sfz)
  kMuseScoreDrumset = 9,       // MuseScore's drumset (.drm)
};

// Reads a file's bytes into a map, with warnings for standard error; false
// with a one-line reason when the bytes are not such a file.
using ReadFormat = bool (*)(std::string_view bytes, const ReadOptions& options, DrumMap& map,
                            std::vector<std::string>& warnings, std::string& reason);
using WriteFormat = std::string (*)(const DrumMap& map, const WriteOptions& options);

// When a file's content is tried for this format (formats/detection.h).
enum class Detection {
  kNever,     // only with --from
  kMagic,     // first, by the bytes it begins with (`looks`)
  kXmlRoot,   // an XML file whose root element is `xmlRoot`
  kText,      // a text file `looks` accepts, rows in table order
  kFallback,  // any other text
};

struct FormatRow {
  DrumMapFormat format;
  const char* commandLineName;   // --format, --from, the web page
  const char* description;       // what the help calls it
  const char* defaultExtension;  // without the dot
  const char* triedName;         // in "tried ..." when no format fits
  Detection detection;
  const char* xmlRoot;                                                 // kXmlRoot
  bool (*looks)(std::string_view bytes, std::int32_t octaveOfNote60);  // kMagic, kText
  // For --help: what makes a file this format (kMagic, kText, kFallback),
  // and where its map's name comes from (null: nowhere).
  const char* recognisedBy;
  const char* mapNameFrom;
  ReadFormat read;
  WriteFormat write;  // null: read only
  FormatHolds holds;
  // The options dialog's entry; null listText: not offered there.
  const char* listText;       // the entry in the format list
  const char* filterText;     // the save dialog's description of the files
  const char* filterPattern;  // and their pattern
  const char* saveTitle;      // the save dialog's title
  // Between the map's name and the extension in drummap-export's default
  // file names, where two formats share an extension.
  const char* fileNameSuffix = "";
};

constexpr int kFormatCount = 10;
// The rows with a dialog entry, in table order, are the dialog's list; the
// list index is the value stored in the registry.
constexpr int kDialogFormatCount = 8;

extern const std::array<FormatRow, kFormatCount> kFormats;

// The wizard's view (formats/dialog_formats.cpp): the rows of the dialog's
// list, and the one at a list index, or null for an index that names none.
// Their rows carry no reader, so the module links none.
std::vector<const FormatRow*> DialogFormats();
const FormatRow* FindDrumMapFormat(std::int32_t formatIndex);
// The format with this command-line name, or null.
const FormatRow* FindDrumMapFormat(std::string_view commandLineName);
const FormatRow& FormatOf(DrumMapFormat format);

// The format that a stored "drumMapExMode" value selects. The meaning of
// every value ever stored is kept: 1 is the binary drum map, 2 and up the
// other rows of the dialog's list in table order, any other value the XML
// drum map.
std::int32_t FormatIndexFromStoredMode(std::uint32_t mode);

// The rows that are written, and those that are read, in table order.
std::vector<const FormatRow*> WrittenFormats();
std::vector<const FormatRow*> ReadFormats();
