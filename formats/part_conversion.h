// A MIDI part moved from one kit to another, for the command line and the
// web page alike: the remap from the part's map to the kit's map
// (model/remap.h) made a table of notes, the part's bytes moved by it
// (parts/part_remap.h), the moved file's name, and what was done in lines.
// Touches no file: bytes in, bytes and lines out.
#pragma once

#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "formats/output_name.h"
#include "model/drum_map.h"
#include "parts/midi_file.h"
#include "parts/part_remap.h"
#include "pieces/remap.h"

// The name of a kit's map in its moved parts' file names: the name the map
// gives ("General MIDI" and "General MIDI Level 2" for gm and gm2, the
// name a file holds), else `stem`, its file's name without extension (a
// kit's map, or a file that names none), held to 55 bytes on one line.
std::string PartMapName(const DrumMap& map, const std::string& stem);

// How the notes of parts written for map `from` move to map `to`; made
// once for any number of parts.
struct PartMoves {
  MapRemap remap;  // RemapMap(from, to)
  // Each note `from` names to its note in `to`; -1 (no counterpart: it
  // stays) for a note `to` has nothing for and for every note `from` does
  // not name.
  NoteTable table;
  std::bitset<128> notQuiet;                    // the notes `to` names: never the quiet note
  std::array<std::string, kNoteCount> toNames;  // the names `to` gives, UTF-8
  std::string toName;                           // PartMapName of `to`
};
PartMoves MovesBetween(const DrumMap& from, const DrumMap& to, const std::string& toName);

struct MovedPart {
  std::string bytes;     // the part with its notes moved
  std::string stem;      // MovedPartStem: "groove (General MIDI)"
  OutputFileType type;   // .mid, or .rmi for a RIFF MIDI file
  std::string fileName;  // OutputFileName(stem, type): "groove (General MIDI).mid"
  int events = 0;        // note events on the chosen channels
  int moved = 0;         // of them, those whose note number changed
  PartRemap remap;       // what RemapPart did (its bytes moved into `bytes`)
  // What was done, one line each: how many events moved, then the notes
  // without counterpart with their events, the merged notes, the note-offs
  // changed for overlaps (DescribePartRemap).
  std::vector<std::string> report;
};

// Moves the part in `bytes`, whose file name without extension is
// `partStem`, by `moves` on `channel` (0-15, or kAllChannels). False with a
// one-line reason when the bytes are no MIDI file (ReadMidiFile's reason)
// or play no note on the channel: nothing is to be written then.
bool MovePart(std::string_view bytes, const std::string& partStem, const PartMoves& moves, int channel,
              MovedPart& part, std::string& reason);

// The same for one part, the moves made for it: map `from` to map `to`,
// which `toName` names (PartMapName).
bool MovePart(std::string_view bytes, const std::string& partStem, const DrumMap& from, const DrumMap& to,
              const std::string& toName, int channel, MovedPart& part, std::string& reason);

// Why a part that plays nothing on `channel` is not moved, with the
// channels it does play on; empty when it plays a note there.
std::string NoNoteOnChannel(const MidiFile& file, int channel);

// "channel 10", or "every channel" for kAllChannels.
std::string ChannelWords(int channel);
