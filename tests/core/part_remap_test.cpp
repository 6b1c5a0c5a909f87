// Moving a drum part's notes: the output is the input with note numbers
// replaced and nothing else, on the chosen channels only; merged notes that
// overlap still sound exactly while one of their sources would have.
#include "parts/part_remap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "midi_bytes.h"
#include "part_checks.h"

namespace {

using test::Bytes;

std::string Groove(const std::string& name) {
  return test::ReadBytes(test::SourcePath("tests/data/midi/" + name));
}

MidiFile Read(const std::string& bytes) {
  MidiFile file;
  std::string reason;
  EXPECT_TRUE(ReadMidiFile(bytes, file, reason)) << reason;
  return file;
}

NoteTable Table(std::initializer_list<std::pair<int, int>> moves) {
  NoteTable table = IdentityNoteTable();
  for (const auto& move : moves) table[move.first] = move.second;
  return table;
}

NoteTable Shift(int by) {
  NoteTable table;
  for (int note = 0; note < 128; ++note) table[note] = note + by >= 0 && note + by < 128 ? note + by : -1;
  return table;
}

// A kit with fewer pieces than the grooves' recording kit: the hi-hat's
// edge notes go to its bow notes, rim shot to snare, every crash to one
// crash and every ride to one ride; note 58 has no counterpart.
NoteTable SmallerKit() {
  return Table({{22, 42}, {26, 46}, {40, 38}, {52, 49}, {55, 49}, {57, 49}, {53, 51}, {59, 51}, {58, -1}});
}

PartRemap Remap(const std::string& bytes, const NoteTable& table, int channel = kDrumChannel) {
  PartRemapOptions options;
  options.channel = channel;
  return RemapPart(bytes, Read(bytes), table, options);
}

// Every real groove moved to a smaller kit: only note numbers change, and
// the merged notes play as their sources did. Moved by a few notes and
// back, it is its input again; moved by the identity, nothing changes.
TEST(PartRemap, RealGrooves) {
  int quieted = 0;
  for (const std::string& name : test::RealGrooves()) {
    SCOPED_TRACE(name);
    const std::string input = Groove(name);
    const PartRemap smaller = Remap(input, SmallerKit());
    test::ExpectOnlyNoteNumbersChanged(input, smaller.bytes, kDrumChannel);
    test::ExpectPlaysAsTheSources(input, smaller.bytes, SmallerKit(), kDrumChannel);
    EXPECT_EQ(smaller.overlapsLeft, 0);
    quieted += static_cast<int>(smaller.quieted.size());
    for (const QuietedNoteOff& off : smaller.quieted) EXPECT_EQ(off.quietNote, 0);

    for (const int by : {1, 5, 12, -3}) {
      SCOPED_TRACE("shifted by " + std::to_string(by));
      const PartRemap there = Remap(input, Shift(by));
      test::ExpectOnlyNoteNumbersChanged(input, there.bytes, kDrumChannel);
      EXPECT_TRUE(there.merged.empty());
      EXPECT_TRUE(there.quieted.empty());
      EXPECT_GT(there.bytesChanged, 0);
      EXPECT_EQ(Remap(there.bytes, Shift(-by)).bytes, input);
    }
    const PartRemap same = Remap(input, IdentityNoteTable());
    EXPECT_EQ(same.bytes, input);
    EXPECT_EQ(same.bytesChanged, 0);
    EXPECT_TRUE(same.withoutCounterpart.empty() && same.merged.empty() && same.quieted.empty());
  }
  // The hi-hat's edge and bow notes overlap in these grooves.
  EXPECT_GT(quieted, 0);
}

// What a moved part reports: the events and hits of each note, the notes
// without counterpart (once each), the merged notes, and a line for each.
TEST(PartRemap, Report) {
  const std::string input = Groove("rock-beat-key-pressure.mid");
  const PartRemap remap = Remap(input, SmallerKit());
  EXPECT_EQ(remap.hits[22], 128);
  EXPECT_EQ(remap.events[22], 256);
  EXPECT_EQ(remap.hits[58], 1);
  EXPECT_EQ(remap.withoutCounterpart, std::vector<int>{58});
  ASSERT_EQ(remap.merged.size(), 5u);
  EXPECT_EQ(remap.merged[0].target, 38);
  EXPECT_EQ(remap.merged[0].sources, (std::vector<int>{38, 40}));
  EXPECT_EQ(remap.merged[1].target, 42);
  EXPECT_EQ(remap.merged[1].sources, (std::vector<int>{22, 42}));
  EXPECT_EQ(remap.merged[2].target, 46);
  EXPECT_EQ(remap.merged[2].sources, (std::vector<int>{26, 46}));
  // Note 49 only in key pressure (a choked crash): still a note of the part.
  EXPECT_EQ(remap.merged[3].target, 49);
  EXPECT_EQ(remap.merged[3].sources, (std::vector<int>{49, 55}));
  EXPECT_EQ(remap.hits[49], 0);
  EXPECT_EQ(remap.events[49], 2);
  EXPECT_EQ(remap.merged[4].target, 51);
  EXPECT_EQ(remap.merged[4].sources, (std::vector<int>{51, 53}));
  const std::vector<std::string> lines = DescribePartRemap(remap);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "note 58 has no counterpart and stays (2 events)");
  EXPECT_EQ(lines[1], "notes 38 and 40 both become note 38");
  const std::string three = test::MidiFileBytes(0, {Bytes({0, 0x99, 42, 1, 0, 44, 1, 0, 46, 1})});
  EXPECT_EQ(DescribePartRemap(Remap(three, Table({{42, 46}, {44, 46}}))),
            std::vector<std::string>{"notes 42, 44 and 46 all become note 46"});
}

// Made parts, one for each thing that must stay as it was: the moved notes
// are the only bytes that change.
TEST(PartRemap, NothingElseChanges) {
  const NoteTable table = Table({{36, 35}, {38, 40}, {42, 44}});
  const struct {
    const char* what;
    std::string input;
    std::string output;
    int channel;
  } cases[] = {
      {"format 0, both forms of note-off",
       test::MidiFileBytes(0,
                           {Bytes({0, 0x99, 36, 100, 10, 0x89, 36, 64, 0, 0x99, 38, 90, 10, 0x99, 38, 0})}),
       test::MidiFileBytes(0,
                           {Bytes({0, 0x99, 35, 100, 10, 0x89, 35, 64, 0, 0x99, 40, 90, 10, 0x99, 40, 0})}),
       kDrumChannel},
      {"running status: only the note numbers",
       test::MidiFileBytes(0, {Bytes({0, 0x99, 36, 100, 0, 38, 90, 10, 36, 0, 0, 38, 0})}),
       test::MidiFileBytes(0, {Bytes({0, 0x99, 35, 100, 0, 40, 90, 10, 35, 0, 0, 40, 0})}), kDrumChannel},
      {"key pressure moves with its note",
       test::MidiFileBytes(0, {Bytes({0, 0x99, 42, 100, 5, 0xA9, 42, 0, 5, 0x89, 42, 0})}),
       test::MidiFileBytes(0, {Bytes({0, 0x99, 44, 100, 5, 0xA9, 44, 0, 5, 0x89, 44, 0})}), kDrumChannel},
      {"other channels stay",
       test::MidiFileBytes(0, {Bytes({0, 0x90, 36, 100, 0, 0x99, 36, 100, 0, 0x9F, 36, 100,
                                      5, 0x80, 36, 0,   0, 0x89, 36, 0,   0, 0x8F, 36, 0})}),
       test::MidiFileBytes(0, {Bytes({0, 0x90, 36, 100, 0, 0x99, 35, 100, 0, 0x9F, 36, 100,
                                      5, 0x80, 36, 0,   0, 0x89, 35, 0,   0, 0x8F, 36, 0})}),
       kDrumChannel},
      {"--channel 1", test::MidiFileBytes(0, {Bytes({0, 0x90, 36, 100, 0, 0x99, 36, 100})}),
       test::MidiFileBytes(0, {Bytes({0, 0x90, 35, 100, 0, 0x99, 36, 100})}), 0},
      {"--channel all", test::MidiFileBytes(0, {Bytes({0, 0x90, 36, 100, 0, 0x99, 38, 100, 0, 0x9F, 42, 1})}),
       test::MidiFileBytes(0, {Bytes({0, 0x90, 35, 100, 0, 0x99, 40, 100, 0, 0x9F, 44, 1})}), kAllChannels},
      {"meta events and system exclusive stay, also where they hold note numbers' bytes",
       test::MidiFileBytes(0, {Bytes({0,    0xFF, 0x03, 3, 0x99, 36, 100, 0, 0xF0, 3,  0x99, 36,
                                      0xF7, 0,    0xF7, 3, 0x99, 36, 100, 0, 0x99, 36, 100})}),
       test::MidiFileBytes(0, {Bytes({0,    0xFF, 0x03, 3, 0x99, 36, 100, 0, 0xF0, 3,  0x99, 36,
                                      0xF7, 0,    0xF7, 3, 0x99, 36, 100, 0, 0x99, 35, 100})}),
       kDrumChannel},
      {"controllers and programs stay",
       test::MidiFileBytes(0, {Bytes({0, 0xB9, 36, 38, 0, 0xC9, 36, 0, 0xD9, 38, 0, 0x99, 36, 100})}),
       test::MidiFileBytes(0, {Bytes({0, 0xB9, 36, 38, 0, 0xC9, 36, 0, 0xD9, 38, 0, 0x99, 35, 100})}),
       kDrumChannel},
      {"the division stays (SMPTE)", test::MidiFileBytes(0, {Bytes({0, 0x99, 36, 100})}, 0xE250),
       test::MidiFileBytes(0, {Bytes({0, 0x99, 35, 100})}, 0xE250), kDrumChannel},
      {"format 1, every track",
       test::MidiFileBytes(1, {Bytes({0, 0xFF, 0x51, 3, 7, 0xA1, 0x20}), Bytes({0, 0x99, 36, 100}),
                               Bytes({0, 0x99, 38, 100})}),
       test::MidiFileBytes(1, {Bytes({0, 0xFF, 0x51, 3, 7, 0xA1, 0x20}), Bytes({0, 0x99, 35, 100}),
                               Bytes({0, 0x99, 40, 100})}),
       kDrumChannel},
      {"a chunk of another type stays",
       test::MidiHeader(0, 1) + test::Chunk("XFIH", Bytes({0, 0x99, 36, 100})) +
           test::Track(Bytes({0, 0x99, 36, 1})),
       test::MidiHeader(0, 1) + test::Chunk("XFIH", Bytes({0, 0x99, 36, 100})) +
           test::Track(Bytes({0, 0x99, 35, 1})),
       kDrumChannel},
      {"a RIFF MIDI file stays one",
       test::RiffMidi(test::MidiFileBytes(0, {Bytes({0, 0x99, 36, 100})}), test::RiffChunk("LIST", "INFOx")),
       test::RiffMidi(test::MidiFileBytes(0, {Bytes({0, 0x99, 35, 100})}), test::RiffChunk("LIST", "INFOx")),
       kDrumChannel},
      {"what follows the end of track stays",
       test::MidiHeader(0, 1) +
           test::Chunk("MTrk", Bytes({0, 0x99, 36, 100, 0, 0xFF, 0x2F, 0, 0, 0x99, 36, 1})),
       test::MidiHeader(0, 1) +
           test::Chunk("MTrk", Bytes({0, 0x99, 35, 100, 0, 0xFF, 0x2F, 0, 0, 0x99, 36, 1})),
       kDrumChannel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PartRemap remap = Remap(c.input, table, c.channel);
    EXPECT_EQ(remap.bytes, c.output);
    test::ExpectOnlyNoteNumbersChanged(c.input, remap.bytes, c.channel);
  }
}

// Two notes merged into one, in every way they can meet. A note-off that
// would end the merged note while the other source still sounds names the
// quiet note instead (here note 0); the merged note then sounds exactly
// while one of its sources does.
TEST(PartRemap, MergedNotesThatOverlap) {
  const NoteTable table = Table({{42, 46}, {44, 46}});
  const int on = 0x99;
  const int off = 0x89;
  const struct {
    const char* what;
    std::vector<std::string> tracks;  // format 0 with one, format 1 with more
    std::vector<std::string> output;
    int quieted;
  } cases[] = {
      {"apart: nothing to spare",
       {Bytes({0, on, 42, 100, 10, off, 42, 0, 0, on, 44, 100, 10, off, 44, 0})},
       {Bytes({0, on, 46, 100, 10, off, 46, 0, 0, on, 46, 100, 10, off, 46, 0})},
       0},
      {"one inside the other: the inner note-off",
       {Bytes({0, on, 42, 100, 5, on, 44, 100, 5, off, 44, 0, 5, off, 42, 0})},
       {Bytes({0, on, 46, 100, 5, on, 46, 100, 5, off, 0, 0, 5, off, 46, 0})},
       1},
      {"staggered: the first note-off",
       {Bytes({0, on, 42, 100, 5, on, 44, 100, 5, off, 42, 0, 5, off, 44, 0})},
       {Bytes({0, on, 46, 100, 5, on, 46, 100, 5, off, 0, 0, 5, off, 46, 0})},
       1},
      {"staggered, note-on velocity 0 with running status",
       {Bytes({0, on, 42, 100, 5, 44, 100, 5, 42, 0, 5, 44, 0})},
       {Bytes({0, on, 46, 100, 5, 46, 100, 5, 0, 0, 5, 46, 0})},
       1},
      {"at one tick, the note-off first",
       {Bytes({0, on, 42, 100, 10, off, 42, 0, 0, on, 44, 100, 10, off, 44, 0})},
       {Bytes({0, on, 46, 100, 10, off, 46, 0, 0, on, 46, 100, 10, off, 46, 0})},
       0},
      {"at one tick, the note-on first",
       {Bytes({0, on, 42, 100, 10, on, 44, 100, 0, off, 42, 0, 10, off, 44, 0})},
       {Bytes({0, on, 46, 100, 10, on, 46, 100, 0, off, 0, 0, 10, off, 46, 0})},
       1},
      {"a note-off of a note not sounding, while the other sounds",
       {Bytes({0, on, 44, 100, 5, off, 42, 0, 5, off, 44, 0})},
       {Bytes({0, on, 46, 100, 5, off, 0, 0, 5, off, 46, 0})},
       1},
      {"one source repeated over itself stays as it was, apart from the other",
       {Bytes({0, on, 42, 100, 5, on, 42, 100, 5, off, 42, 0, 5, off, 42, 0, 5, on, 44, 1, 5, off, 44, 0})},
       {Bytes({0, on, 46, 100, 5, on, 46, 100, 5, off, 46, 0, 5, off, 46, 0, 5, on, 46, 1, 5, off, 46, 0})},
       0},
      {"three sources, each note-off but the last",
       {Bytes({0, on, 42, 100, 1, on, 44, 100, 1, on, 46, 100, 1, off, 44, 0, 1, off, 46, 0, 1, off, 42, 0})},
       {Bytes({0, on, 46, 100, 1, on, 46, 100, 1, on, 46, 100, 1, off, 0, 0, 1, off, 0, 0, 1, off, 46, 0})},
       2},
      {"format 1: tracks side by side in time, not in file order",
       {Bytes({0, on, 42, 100, 20, off, 42, 0}), Bytes({10, on, 44, 100, 20, off, 44, 0})},
       {Bytes({0, on, 46, 100, 20, off, 0, 0}), Bytes({10, on, 46, 100, 20, off, 46, 0})},
       1},
      {"format 1: other channels are other keys",
       {Bytes({0, on, 42, 100, 20, off, 42, 0}), Bytes({10, 0x98, 44, 100, 20, 0x88, 44, 0})},
       {Bytes({0, on, 46, 100, 20, off, 46, 0}), Bytes({10, 0x98, 44, 100, 20, 0x88, 44, 0})},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int format = c.tracks.size() == 1 ? 0 : 1;
    const std::string input = test::MidiFileBytes(format, c.tracks);
    const PartRemap remap = Remap(input, table);
    EXPECT_EQ(remap.bytes, test::MidiFileBytes(format, c.output));
    EXPECT_EQ(static_cast<int>(remap.quieted.size()), c.quieted);
    test::ExpectOnlyNoteNumbersChanged(input, remap.bytes, kDrumChannel);
    test::ExpectPlaysAsTheSources(input, remap.bytes, table, kDrumChannel);
  }
}

// In format 2 the tracks are patterns played one after another: notes of
// two tracks never overlap.
TEST(PartRemap, Format2TracksDoNotOverlap) {
  const NoteTable table = Table({{42, 46}, {44, 46}});
  const std::string input = test::MidiFileBytes(
      2, {Bytes({0, 0x99, 42, 100, 20, 0x89, 42, 0}), Bytes({10, 0x99, 44, 100, 20, 0x89, 44, 0})});
  const PartRemap remap = Remap(input, table);
  EXPECT_TRUE(remap.quieted.empty());
  EXPECT_EQ(remap.bytes, test::MidiFileBytes(2, {Bytes({0, 0x99, 46, 100, 20, 0x89, 46, 0}),
                                                 Bytes({10, 0x99, 46, 100, 20, 0x89, 46, 0})}));
}

// A note without counterpart stays and merges with a note moved onto it;
// it is listed once, with all its events.
TEST(PartRemap, NoteWithoutCounterpartMergesWithANoteMovedOntoIt) {
  const NoteTable table = Table({{38, 40}, {40, -1}});
  const std::string input = test::MidiFileBytes(0, {Bytes({0, 0x99, 40, 100, 5, 0x99, 38, 100, 5, 0x89, 40, 0,
                                                           5, 0x89, 38, 0,   0, 0x99, 40, 1,   0, 40,   0})});
  const PartRemap remap = Remap(input, table);
  EXPECT_EQ(remap.bytes, test::MidiFileBytes(0, {Bytes({0, 0x99, 40, 100, 5, 0x99, 40, 100, 5, 0x89, 0, 0,
                                                        5, 0x89, 40, 0,   0, 0x99, 40, 1,   0, 40,   0})}));
  EXPECT_EQ(remap.withoutCounterpart, std::vector<int>{40});
  EXPECT_EQ(remap.events[40], 4);
  EXPECT_EQ(remap.hits[40], 2);
  ASSERT_EQ(remap.merged.size(), 1u);
  EXPECT_EQ(remap.merged[0].sources, (std::vector<int>{38, 40}));
  const std::vector<std::string> lines = DescribePartRemap(remap);
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                "note 40 has no counterpart and stays (4 events)",
                "notes 38 and 40 both become note 40",
                "note 40 on channel 10: 1 note-off that would end it while another of its notes sounds "
                "ends note 0 instead, which nothing on the channel plays",
            }));
}

// The quiet note is the lowest note that the channel does not play once
// moved and that the caller did not exclude; where every note is taken,
// the note-off stays and is counted.
TEST(PartRemap, TheQuietNote) {
  const NoteTable table = Table({{42, 46}, {44, 46}, {50, 2}});
  const std::string overlap = Bytes({0, 0x99, 42, 100, 5, 0x99, 44, 100, 5, 0x89, 42, 0, 5, 0x89, 44, 0});
  const auto quietNote = [&](const std::string& events, const std::bitset<128>& excluded) {
    const std::string input = test::MidiFileBytes(0, {events});
    PartRemapOptions options;
    options.notQuiet = excluded;
    const PartRemap remap = RemapPart(input, Read(input), table, options);
    return remap.quieted.empty() ? -1 : remap.quieted[0].quietNote;
  };
  EXPECT_EQ(quietNote(overlap, {}), 0);
  // Notes 0 and 1 played on the channel, note 2 on another, 3 excluded.
  const std::string low = Bytes({0, 0x99, 0, 1, 0, 1, 1, 0, 0x98, 2, 1});
  const std::bitset<128> three = std::bitset<128>().set(3);
  EXPECT_EQ(quietNote(low + overlap, three), 2);
  // A note moved onto note 2 plays it.
  EXPECT_EQ(quietNote(low + Bytes({0, 0x99, 50, 1}) + overlap, three), 4);
  EXPECT_EQ(quietNote(low + overlap, std::bitset<128>().set().reset(100)), 100);

  // Every note played: a note moved away is free; with none free, the
  // note-off stays.
  std::string every;
  for (int note = 0; note < 128; ++note) every += Bytes({0, 0x99, note, 1, 0, note, 0});
  EXPECT_EQ(quietNote(every + overlap, {}), 42);
  const std::string input = test::MidiFileBytes(0, {every + overlap});
  PartRemapOptions options;
  options.notQuiet.set(42).set(44).set(50);
  const PartRemap remap = RemapPart(input, Read(input), table, options);
  EXPECT_TRUE(remap.quieted.empty());
  EXPECT_EQ(remap.overlapsLeft, 1);
  EXPECT_EQ(remap.bytes.substr(remap.bytes.size() - 11, 3), Bytes({0x89, 46, 0}));
  EXPECT_EQ(
      DescribePartRemap(remap).back(),
      "1 note-off still ends a merged note early: every note of its channel is played or excluded, so none "
      "is free to take it");
}

TEST(PartRemap, ChannelChoice) {
  const struct {
    const char* text;
    int channel;  // -2: refused
  } cases[] = {{"10", 9},  {"1", 0},   {"16", 15}, {"all", kAllChannels}, {"ALL", kAllChannels},
               {"0", -2},  {"17", -2}, {"", -2},   {"010", -2},           {"1x", -2},
               {" 1", -2}, {"-1", -2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int channel = -3;
    std::string reason;
    EXPECT_EQ(ParseChannelChoice(c.text, channel, reason), c.channel != -2);
    if (c.channel != -2)
      EXPECT_EQ(channel, c.channel);
    else
      EXPECT_EQ(reason, std::string("the channel is 1 to 16 or all, not \"") + c.text + "\"");
  }
}

}  // namespace
