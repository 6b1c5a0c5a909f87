// Reads a Standard MIDI File's bytes far enough to find every note event:
// the byte that holds its note number, its channel, its kind and its time
// in ticks. Nothing is decoded beyond that; a part is remapped by replacing
// those bytes in a copy (parts/part_remap.h), so whatever else the file
// holds stays as it was.
//
// Read: the header (format 0, 1 or 2), every track chunk with running
// status, meta events and system-exclusive packets (F0 and F7, each with its
// length); chunks of other types are skipped. A RIFF `RMID` file is read as
// the MIDI file in its `data` chunk, the positions counted from the start of
// the RIFF file. A file that is none of this is refused with the reason.
// Reading takes time in proportion to the file's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class NoteEventKind : std::uint8_t {
  kNoteOn,      // 9n with a velocity above 0
  kNoteOff,     // 8n
  kNoteOnZero,  // 9n with velocity 0: a note-off too
  kAftertouch,  // An: polyphonic key pressure
};

constexpr bool EndsTheNote(NoteEventKind kind) {
  return kind == NoteEventKind::kNoteOff || kind == NoteEventKind::kNoteOnZero;
}

struct NoteEvent {
  std::uint64_t tick = 0;      // from the start of its track
  std::uint32_t position = 0;  // of the note number's byte in the whole file
  std::uint16_t track = 0;     // 0 for the first track chunk
  std::uint8_t channel = 0;    // 0-15 (channel 10 is 9)
  std::uint8_t note = 0;       // 0-127
  std::uint8_t value = 0;      // velocity, or the key pressure
  NoteEventKind kind = NoteEventKind::kNoteOn;
};

struct MidiFile {
  int format = 0;                  // 0, 1 or 2
  int tracks = 0;                  // track chunks, as the header gives them
  std::uint16_t division = 0;      // as the header gives it
  std::size_t headerPosition = 0;  // of "MThd": 0, or inside a RIFF file
  std::vector<NoteEvent> notes;    // track by track, each in the track's order
};

// Reads `bytes` (at most kInputFileMaxBytes). On failure returns false with
// a one-line reason that says where the file went wrong.
bool ReadMidiFile(std::string_view bytes, MidiFile& file, std::string& reason);

// Whether the bytes begin as a MIDI file or a RIFF MIDI file, so that a
// front can tell a part from a drum map before reading either.
bool LooksLikeMidiFile(std::string_view bytes);
