// The MIDI file reader: every note event found with its byte, channel, kind
// and time, whatever else the file holds around it; a bad file refused with
// the reason and the place.
#include "parts/midi_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/input_limit.h"
#include "file_bytes.h"
#include "midi_bytes.h"

namespace {

using test::Bytes;

// A piece of a track: its bytes, and where among them a note number sits
// (-1: none).
struct Piece {
  std::string bytes;
  int noteAt = -1;
};

// The pieces one after another; `positions` gets each note number's place
// in the file, the pieces starting at `base`.
std::string Join(const std::vector<Piece>& pieces, std::size_t base, std::vector<std::uint32_t>& positions) {
  std::string bytes;
  for (const Piece& piece : pieces) {
    if (piece.noteAt >= 0)
      positions.push_back(static_cast<std::uint32_t>(base + bytes.size() + piece.noteAt));
    bytes += piece.bytes;
  }
  return bytes;
}

struct Expected {
  std::uint64_t tick;
  int channel;
  int note;
  int value;
  NoteEventKind kind;
};

void ExpectEvents(const MidiFile& file, const std::vector<Expected>& expected,
                  const std::vector<std::uint32_t>& positions, int track = 0) {
  ASSERT_EQ(file.notes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("event " + std::to_string(i));
    const NoteEvent& event = file.notes[i];
    EXPECT_EQ(event.tick, expected[i].tick);
    EXPECT_EQ(event.position, positions[i]);
    EXPECT_EQ(event.track, track);
    EXPECT_EQ(event.channel, expected[i].channel);
    EXPECT_EQ(event.note, expected[i].note);
    EXPECT_EQ(event.value, expected[i].value);
    EXPECT_EQ(event.kind, expected[i].kind);
  }
}

MidiFile Read(const std::string& bytes) {
  MidiFile file;
  std::string reason;
  EXPECT_TRUE(ReadMidiFile(bytes, file, reason)) << reason;
  return file;
}

constexpr auto kOn = NoteEventKind::kNoteOn;
constexpr auto kOff = NoteEventKind::kNoteOff;
constexpr auto kOnZero = NoteEventKind::kNoteOnZero;
constexpr auto kPressure = NoteEventKind::kAftertouch;

// One track with every kind of event: the note events are found, running
// status included (also after a meta event and a system-exclusive packet,
// as most programs read it), and nothing else is taken for a note: not the
// bytes of an F7 packet that hold a note-on, not key pressure 0, not the
// other channel messages.
TEST(MidiFile, FindsEveryNoteEventAndNothingElse) {
  const std::vector<Piece> pieces = {
      {Bytes({0x00, 0x99, 36, 100}), 2},                          // note-on, channel 10
      {Bytes({0x0A, 38, 80}), 1},                                 // running status
      {Bytes({0x00, 0xFF, 0x03, 4, 'K', 'i', 't', '!'})},         // track name
      {Bytes({0x05, 40, 64}), 1},                                 // running status after a meta event
      {Bytes({0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7})},  // system exclusive
      {Bytes({0x00, 0xF7, 0x03, 0x99, 36, 100})},                 // an F7 packet holding a note-on's bytes
      {Bytes({0x00, 42, 48}), 1},                                 // running status after system exclusive
      {Bytes({0x03, 0x89, 36, 64}), 2},                           // note-off
      {Bytes({0x00, 0x99, 38, 0}), 2},                            // note-on with velocity 0
      {Bytes({0x00, 0xA9, 42, 48}), 2},                           // key pressure
      {Bytes({0x00, 40, 0}), 1},                                  // key pressure 0, running
      {Bytes({0x00, 0x90, 60, 100}), 2},                          // channel 1
      {Bytes({0x00, 0xB9, 0x04, 0x10})},                          // controller
      {Bytes({0x00, 0xC9, 0x05})},                                // program change: one data byte
      {Bytes({0x00, 0xD9, 0x20})},                                // channel pressure: one data byte
      {Bytes({0x00, 0xE9, 0x00, 0x40})},                          // pitch bend
      {Bytes({0x81, 0x00, 0x99, 42, 0}), 3},                      // two-byte delta
      {test::Vlq(0x0FFFFFFF) + Bytes({0x99, 44, 1}), 5},          // the longest delta, four bytes
  };
  std::vector<std::uint32_t> positions;
  const std::string events = Join(pieces, 22, positions);
  const MidiFile file = Read(test::MidiFileBytes(0, {events}, 96));
  EXPECT_EQ(file.format, 0);
  EXPECT_EQ(file.tracks, 1);
  EXPECT_EQ(file.division, 96);
  EXPECT_EQ(file.headerPosition, 0u);
  ExpectEvents(file,
               {{0, 9, 36, 100, kOn},
                {10, 9, 38, 80, kOn},
                {15, 9, 40, 64, kOn},
                {15, 9, 42, 48, kOn},
                {18, 9, 36, 64, kOff},
                {18, 9, 38, 0, kOnZero},
                {18, 9, 42, 48, kPressure},
                {18, 9, 40, 0, kPressure},
                {18, 0, 60, 100, kOn},
                {146, 9, 42, 0, kOnZero},
                {146 + 0x0FFFFFFFull, 9, 44, 1, kOn}},
               positions);
}

// The tracks of format 1 each start at tick 0 and count their own events;
// a chunk of another type, before or between them, is skipped whatever it
// holds.
TEST(MidiFile, TracksAndChunksOfOtherTypes) {
  const std::string header = test::MidiHeader(1, 2, 0xE728);  // SMPTE division: 25 frames, 40 ticks
  const std::string before = test::Chunk("XFIH", Bytes({0x00, 0x99, 36, 100}));
  std::vector<std::uint32_t> positions;
  const std::string first = test::Track(Join({{Bytes({0x10, 0x99, 36, 100}), 2}}, 14 + 12 + 8, positions));
  const std::string between = test::Chunk("MTrx", Bytes({0x00, 0x99, 38, 100, 0x00}));
  const std::size_t second = 14 + before.size() + first.size() + between.size() + 8;
  const std::string last = test::Track(Join({{Bytes({0x20, 0x98, 40, 90}), 2}}, second, positions));
  const MidiFile file = Read(header + before + first + between + last);
  EXPECT_EQ(file.format, 1);
  EXPECT_EQ(file.tracks, 2);
  EXPECT_EQ(file.division, 0xE728);
  ASSERT_EQ(file.notes.size(), 2u);
  EXPECT_EQ(file.notes[0].position, positions[0]);
  EXPECT_EQ(file.notes[0].track, 0);
  EXPECT_EQ(file.notes[0].tick, 0x10u);
  EXPECT_EQ(file.notes[1].position, positions[1]);
  EXPECT_EQ(file.notes[1].track, 1);
  EXPECT_EQ(file.notes[1].tick, 0x20u);
  EXPECT_EQ(file.notes[1].channel, 8);
}

// The end-of-track event ends the track: what follows it in the chunk is
// not read, and stays as it is.
TEST(MidiFile, WhatFollowsTheEndOfTrackIsNoEvent) {
  const std::string events = Bytes({0x00, 0x99, 36, 100, 0x00, 0xFF, 0x2F, 0x00, 0x00, 0x99, 38, 100, 0xF8});
  const MidiFile file = Read(test::MidiHeader(0, 1) + test::Chunk("MTrk", events));
  ASSERT_EQ(file.notes.size(), 1u);
  EXPECT_EQ(file.notes[0].note, 36);
}

// A RIFF MIDI file is read as the MIDI file in its data chunk, after other
// chunks (one of odd length, with its pad byte); the positions count from
// the start of the RIFF file.
TEST(MidiFile, RiffMidiFile) {
  const std::string smf = test::MidiFileBytes(0, {Bytes({0x00, 0x99, 36, 100, 0x10, 0x89, 36, 0})});
  const std::string info = test::RiffChunk("LIST", "INFOabc");
  const std::string riff = test::RiffMidi(smf, info);
  const std::size_t base = 12 + info.size() + 8;
  const MidiFile file = Read(riff);
  EXPECT_EQ(file.headerPosition, base);
  ASSERT_EQ(file.notes.size(), 2u);
  EXPECT_EQ(file.notes[0].position, base + 24);
  EXPECT_EQ(file.notes[1].position, base + 28);
  EXPECT_EQ(static_cast<unsigned char>(riff[file.notes[1].position]), 36);
  EXPECT_TRUE(LooksLikeMidiFile(riff));
  EXPECT_TRUE(LooksLikeMidiFile(smf));
  EXPECT_FALSE(LooksLikeMidiFile(test::RiffChunk("RIFF", "WAVE")));
}

// Every bad file is refused with its reason, which names the place.
TEST(MidiFile, RefusesBadFilesWithTheReason) {
  const std::string header = test::MidiHeader(0, 1);  // 14 bytes; a track's events start at 22
  const std::string track = test::Track(Bytes({0x00, 0x99, 36, 100}));
  const std::string smf = header + track;
  std::string headerOfFour = Bytes({'M', 'T', 'h', 'd', 0, 0, 0, 4, 0, 0, 0, 1}) + track;
  std::string tooLarge = smf + std::string(kInputFileMaxBytes, '\0');
  const struct {
    const char* what;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"empty", "", "not a MIDI file: it does not begin with MThd"},
      {"a track chunk first", track, "not a MIDI file: it does not begin with MThd"},
      {"header cut off", smf.substr(0, 12), "the header chunk is cut off at the end of the file"},
      {"header of four bytes", headerOfFour,
       "the header chunk gives 4 bytes, fewer than the 6 of format, tracks and division"},
      {"header past the end", Bytes({'M', 'T', 'h', 'd', 0, 0, 0, 100, 0, 0, 0, 1, 1, 0xE0}),
       "the header chunk gives 100 bytes, past the end of the file at byte 14"},
      {"format 3", test::MidiHeader(3, 1) + track, "format 3, not 0, 1 or 2"},
      {"format 0 with two tracks", test::MidiHeader(0, 2) + track + track,
       "format 0 with 2 tracks; format 0 holds one"},
      {"no track", test::MidiHeader(1, 0), "the header gives no track"},
      {"a chunk length past the end", header + Bytes({'M', 'T', 'r', 'k', 0, 0, 0, 100, 0x00, 0x99, 36, 100}),
       "the chunk at byte 14 (MTrk) gives 100 bytes, past the end of the file at byte 26"},
      {"a chunk of another type past the end", smf + Bytes({0x01, 'X', 'x', 0x7F, 0, 0, 1, 0}),
       "the chunk at byte 30 (0x01 0x58 0x78 0x7F) gives 256 bytes, past the end of the file at byte 38"},
      {"a chunk header cut off", smf + "MTr",
       "the chunk header at byte 30 is cut off at the end of the file"},
      {"fewer tracks than the header gives", test::MidiHeader(1, 2) + track,
       "the header gives 2 tracks, the file holds 1"},
      {"more tracks than the header gives", test::MidiHeader(1, 1) + track + track,
       "the header gives 1 track, the file holds more"},
      {"a track that runs past its length",
       header + test::Chunk("MTrk", Bytes({0x00, 0x99, 36})) + test::Chunk("XTRA", "ab"),
       "track 1: the event at byte 22 runs past the track's end at byte 25"},
      {"an event cut off at the end", header + test::Chunk("MTrk", Bytes({0x00, 0x99, 36})),
       "track 1: the event at byte 22 is cut off at the end of the file"},
      {"a delta cut off at the end", header + test::Chunk("MTrk", Bytes({0x00, 0x99, 36, 100, 0x81})),
       "track 1: the event at byte 26 is cut off at the end of the file"},
      {"a meta event longer than its track",
       header + test::Chunk("MTrk", Bytes({0x00, 0xFF, 0x03, 0x10, 'a'})),
       "track 1: the event at byte 22 is cut off at the end of the file"},
      {"a system-exclusive packet longer than its track",
       header + test::Chunk("MTrk", Bytes({0x00, 0xF0, 0x05, 0x7E})) + test::Chunk("XTRA", ""),
       "track 1: the event at byte 22 runs past the track's end at byte 26"},
      {"running status with no status before it", header + test::Track(Bytes({0x00, 36, 100})),
       "track 1: running status at byte 23 with no status before it"},
      {"running status into the next track",
       test::MidiHeader(1, 2) + track + test::Track(Bytes({0x00, 38, 100})),
       "track 2: running status at byte 39 with no status before it"},
      {"a delta longer than four bytes",
       header + test::Track(Bytes({0x80, 0x80, 0x80, 0x80, 0x00, 0x99, 36, 1})),
       "track 1: a variable-length number at byte 22 longer than 4 bytes"},
      {"a meta length longer than four bytes",
       header + test::Track(Bytes({0x00, 0xFF, 0x01, 0x81, 0x80, 0x80, 0x80, 0x00})),
       "track 1: a variable-length number at byte 25 longer than 4 bytes"},
      {"a status byte among the data", header + test::Track(Bytes({0x00, 0x99, 36, 0x90, 0x00})),
       "track 1: byte 25 (0x90) in the event at byte 22, where a data byte (0-127) belongs"},
      {"a clock byte as an event", header + test::Track(Bytes({0x00, 0xF8})),
       "track 1: byte 23 (0xF8) starts an event: system messages other than F0 and F7 are held in a MIDI "
       "file "
       "only inside an F7 packet"},
      {"a song position as an event", header + test::Track(Bytes({0x00, 0xF2, 0x00, 0x00})),
       "track 1: byte 23 (0xF2) starts an event: system messages other than F0 and F7 are held in a MIDI "
       "file "
       "only inside an F7 packet"},
      {"larger than the limit", tooLarge, "larger than 8 MiB, more than any drum part"},
      {"a RIFF file of another type", test::RiffChunk("RIFF", "WAVE" + test::RiffChunk("data", smf)),
       "a RIFF file of type WAVE, not a MIDI file (RMID)"},
      {"a RIFF MIDI file without data", test::RiffChunk("RIFF", "RMID" + test::RiffChunk("LIST", "INFO")),
       "a RIFF MIDI file (RMID) without its data chunk"},
      {"a RIFF MIDI file that ends in an odd chunk without its pad byte",
       "RIFF" + Bytes({19, 0, 0, 0}) + "RMID" + "LIST" + Bytes({7, 0, 0, 0}) + "INFOa/x",
       "a RIFF MIDI file (RMID) without its data chunk"},
      {"a RIFF data chunk past the end", test::RiffMidi(smf).substr(0, 40),
       "the RIFF data chunk at byte 12 gives 30 bytes, past the end of the file at byte 40"},
      {"a MIDI file cut off inside its RIFF data chunk",
       test::RiffMidi(header + test::Chunk("MTrk", Bytes({0x00, 0x99, 36}))),
       "track 1: the event at byte 42 is cut off at the end of the RIFF data chunk"},
      {"a RIFF data chunk that holds no MIDI file", test::RiffMidi("MTrk"),
       "not a MIDI file: it does not begin with MThd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MidiFile file;
    file.notes.push_back({});
    std::string reason;
    EXPECT_FALSE(ReadMidiFile(c.bytes, file, reason));
    EXPECT_EQ(reason, c.reason);
  }
}

// The real grooves: every note event found, counted by kind as an
// independent count found them, each position holding its note and value.
TEST(MidiFile, RealGrooves) {
  const struct {
    const char* file;
    int noteOns, noteOffs, noteOnZeros, pressures;
  } grooves[] = {
      {"blues-shuffle-beat.mid", 98, 98, 0, 0},       {"funk-beat-both-note-off-forms.mid", 410, 408, 2, 0},
      {"funk-fill-note-on-zero.mid", 17, 0, 17, 0},   {"hiphop-beat.mid", 111, 111, 0, 0},
      {"jazz-beat-program-change.mid", 75, 0, 75, 0}, {"merengue-beat-repeated-notes.mid", 183, 183, 0, 0},
      {"rock-beat-key-pressure.mid", 592, 592, 0, 4}, {"rock-beat-note-off.mid", 62, 62, 0, 0},
  };
  ASSERT_EQ(test::RealGrooves().size(), std::size(grooves));
  for (const auto& groove : grooves) {
    SCOPED_TRACE(groove.file);
    const std::string bytes =
        test::ReadBytes(test::SourcePath(std::string("tests/data/midi/") + groove.file));
    const MidiFile file = Read(bytes);
    EXPECT_EQ(file.format, 0);
    EXPECT_EQ(file.division, 480);
    int counts[4] = {};
    std::uint64_t tick = 0;
    for (const NoteEvent& event : file.notes) {
      ++counts[static_cast<int>(event.kind)];
      EXPECT_EQ(event.channel, 9);
      EXPECT_GE(event.tick, tick);
      tick = event.tick;
      EXPECT_EQ(static_cast<unsigned char>(bytes[event.position]), event.note);
      EXPECT_EQ(static_cast<unsigned char>(bytes[event.position + 1]), event.value);
    }
    EXPECT_EQ(counts[static_cast<int>(kOn)], groove.noteOns);
    EXPECT_EQ(counts[static_cast<int>(kOff)], groove.noteOffs);
    EXPECT_EQ(counts[static_cast<int>(kOnZero)], groove.noteOnZeros);
    EXPECT_EQ(counts[static_cast<int>(kPressure)], groove.pressures);
  }
}

}  // namespace
