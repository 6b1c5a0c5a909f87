// Moves a drum part's notes to another kit: a copy of the MIDI file's bytes
// in which the note number of every note-on, note-off and key pressure of
// the chosen channels is replaced as a table says. Nothing else changes:
// the output has the input's length, and a byte differs only where a note
// number is (parts/midi_file.h finds them).
//
// Where several notes become one and two of them sound at once, a note-off
// of one would end the other early. Such a note-off keeps its place, time,
// status and velocity, but names a note that nothing on its channel plays
// (the quiet note), which no instrument sounds or ends. So the merged note
// sounds exactly while one of its sources would have sounded, with a key
// played as synthesizers play one: a note-on starts it, the first note-off
// ends it. See docs/midi-parts.md.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "parts/midi_file.h"

// For each note 0-127, the note it becomes; -1: none, the note stays.
using NoteTable = std::array<int, 128>;

NoteTable IdentityNoteTable();

constexpr int kAllChannels = -1;
constexpr int kDrumChannel = 9;  // channel 10

// "1" to "16" or "all" (any case), as --channel takes it: the channel's
// index 0-15 or kAllChannels. On failure returns false with a reason.
bool ParseChannelChoice(std::string_view text, int& channel, std::string& reason);

struct PartRemapOptions {
  int channel = kDrumChannel;  // 0-15, or kAllChannels
  // Notes that the quiet note must not be, besides the notes the output
  // plays on the channel: for example every note the kit's map names.
  std::bitset<128> notQuiet;
};

// Several notes of the part that became one.
struct MergedNote {
  int target = 0;
  std::vector<int> sources;  // ascending; a note without counterpart is its own source
};

// A note-off that would have ended a merged note early, now naming the
// quiet note of its channel.
struct QuietedNoteOff {
  std::uint32_t position = 0;  // of its note number's byte
  std::uint64_t tick = 0;
  int track = 0;    // from 0
  int channel = 0;  // 0-15
  int source = 0;   // its note in the input
  int target = 0;   // the note it would have ended
  int quietNote = 0;
};

struct PartRemap {
  std::string bytes;  // the moved part
  // Note events on the chosen channels, per note of the input: every event,
  // and the note-ons among them (hits).
  std::array<int, 128> events{};
  std::array<int, 128> hits{};
  std::vector<int> withoutCounterpart;  // notes used whose table entry is -1, ascending
  std::vector<MergedNote> merged;       // by target, ascending; per channel together
  std::vector<QuietedNoteOff> quieted;  // in the order of the file
  // Note-offs that would end a merged note early but stay, because every
  // note of their channel is played or excluded: none is quiet.
  int overlapsLeft = 0;
  int bytesChanged = 0;
};

// Counts the note events of the chosen channels (0-15 or kAllChannels) per
// note: every event and the note-ons.
void CountNotes(const MidiFile& file, int channel, std::array<int, 128>& events, std::array<int, 128>& hits);

// Copies `bytes` (read as `file` by ReadMidiFile) with the notes of the
// chosen channels moved as `table` says. Table entries outside 0-127 count
// as -1.
PartRemap RemapPart(std::string_view bytes, const MidiFile& file, const NoteTable& table,
                    const PartRemapOptions& options);

// What was done, one line each, for the command line and the page: the
// notes without counterpart with their events, the merged notes, and the
// note-offs moved to the quiet note.
std::vector<std::string> DescribePartRemap(const PartRemap& remap);
