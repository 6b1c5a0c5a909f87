#include "part_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "parts/midi_file.h"

namespace test {

namespace {

MidiFile Read(const std::string& bytes) {
  MidiFile file;
  std::string reason;
  EXPECT_TRUE(ReadMidiFile(bytes, file, reason)) << reason;
  return file;
}

bool Chosen(int channel, int choice) { return choice == kAllChannels || channel == choice; }

int Moved(const NoteTable& table, int note) { return table[note] >= 0 ? table[note] : note; }

}  // namespace

void ExpectOnlyNoteNumbersChanged(const std::string& input, const std::string& output, int channel) {
  ASSERT_EQ(output.size(), input.size());
  const MidiFile before = Read(input);
  std::vector<bool> notePosition(input.size(), false);
  for (const NoteEvent& event : before.notes)
    if (Chosen(event.channel, channel)) notePosition[event.position] = true;
  for (std::size_t i = 0; i < input.size(); ++i)
    if (input[i] != output[i]) EXPECT_TRUE(notePosition[i]) << "byte " << i << " changed";
  const MidiFile after = Read(output);
  EXPECT_EQ(after.format, before.format);
  EXPECT_EQ(after.division, before.division);
  ASSERT_EQ(after.notes.size(), before.notes.size());
  for (std::size_t i = 0; i < before.notes.size(); ++i) {
    EXPECT_EQ(after.notes[i].position, before.notes[i].position);
    EXPECT_EQ(after.notes[i].tick, before.notes[i].tick);
    EXPECT_EQ(after.notes[i].channel, before.notes[i].channel);
    EXPECT_EQ(after.notes[i].value, before.notes[i].value);
    EXPECT_EQ(after.notes[i].kind, before.notes[i].kind);
  }
}

void ExpectPlaysAsTheSources(const std::string& input, const std::string& output, const NoteTable& table,
                             int channel) {
  const MidiFile file = Read(input);
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < file.notes.size(); ++i)
    if (Chosen(file.notes[i].channel, channel)) order.push_back(i);
  if (file.format == 1)
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return file.notes[a].tick < file.notes[b].tick; });
  bool in[16][128] = {};
  bool out[16][128] = {};
  for (const std::size_t i : order) {
    const NoteEvent& event = file.notes[i];
    const int written = static_cast<unsigned char>(output[event.position]);
    if (event.kind == NoteEventKind::kNoteOn)
      in[event.channel][event.note] = out[event.channel][written] = true;
    if (EndsTheNote(event.kind)) in[event.channel][event.note] = out[event.channel][written] = false;
    const int target = Moved(table, event.note);
    bool sources = false;
    for (int note = 0; note < 128; ++note)
      sources = sources || (in[event.channel][note] && Moved(table, note) == target);
    ASSERT_EQ(out[event.channel][target], sources)
        << "note " << target << " on channel " << event.channel + 1 << " after the event at byte "
        << event.position << " (tick " << event.tick << ")";
    if (written != target)
      ASSERT_FALSE(out[event.channel][written]) << "the quiet note " << written << " sounds";
  }
}

}  // namespace test
