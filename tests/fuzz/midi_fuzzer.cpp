// Fuzz target for MIDI parts (midi_fuzzer): the bytes are a MIDI file, read
// for its note events and moved by a table, a channel and excluded quiet
// notes that a checksum of the bytes picks. A violated property aborts, so
// libFuzzer keeps the input as a crash.
//
// Properties: a refusal has a one-line reason. Every note event lies inside
// the bytes, after the one before, and its bytes are its note and value
// after its status or a data byte; a track's ticks never go back. The moved
// part has the input's length and differs only at note numbers of the chosen
// channels, each now its table's note or its channel's quiet note; it reads
// as the same events. Played as a synthesizer plays a key (a note-on starts
// it, any note-off ends it), each moved note sounds exactly while one of the
// notes moved onto it would have, and a quiet note never sounds. The
// identity table changes nothing; moved by a few notes and back, the part is
// its input again. Every report line is one line.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "parts/midi_file.h"
#include "parts/part_remap.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::abort();
}

// FNV-1a.
std::uint32_t Checksum(const std::string& bytes) {
  std::uint32_t hash = 2166136261u;
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed | 1) {}
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }

 private:
  std::uint32_t state_;
};

bool Chosen(int channel, int choice) { return choice == kAllChannels || channel == choice; }

int Moved(const NoteTable& table, int note) {
  return table[note] >= 0 && table[note] < 128 ? table[note] : note;
}

unsigned char At(const std::string& bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

void CheckEvents(const std::string& bytes, const MidiFile& file) {
  std::size_t previous = 0;
  for (std::size_t i = 0; i < file.notes.size(); ++i) {
    const NoteEvent& event = file.notes[i];
    if (event.position < 1 || event.position + 1 >= bytes.size()) Fail("a note event outside the bytes");
    if (i > 0 && event.position <= previous) Fail("note events out of the file's order");
    previous = event.position;
    if (event.channel > 15 || event.note > 127 || event.value > 127)
      Fail("a channel, note or value out of range");
    if (At(bytes, event.position) != event.note || At(bytes, event.position + 1) != event.value)
      Fail("a note event's bytes are not its note and value");
    const unsigned char before = At(bytes, event.position - 1);
    if (before & 0x80) {
      const int high = event.kind == NoteEventKind::kNoteOff      ? 0x80
                       : event.kind == NoteEventKind::kAftertouch ? 0xA0
                                                                  : 0x90;
      if (before != (high | event.channel)) Fail("a note event after a status byte not its own");
    }
    if ((event.kind == NoteEventKind::kNoteOn && event.value == 0) ||
        (event.kind == NoteEventKind::kNoteOnZero && event.value != 0))
      Fail("a note-on's kind does not follow its velocity");
    if (i > 0 && file.notes[i - 1].track == event.track && file.notes[i - 1].tick > event.tick)
      Fail("a track's ticks go back");
    if (i > 0 && file.notes[i - 1].track > event.track) Fail("tracks out of order");
  }
}

// A table with notes kept, notes without counterpart, notes merged onto a
// few and notes moved anywhere.
NoteTable SomeTable(Random& random) {
  const int few[] = {35, 36, 38, 42, 46};
  NoteTable table;
  for (int note = 0; note < 128; ++note) {
    switch (random.Next() % 4) {
      case 0:
        table[note] = note;
        break;
      case 1:
        table[note] = -1;
        break;
      case 2:
        table[note] = few[random.Next() % 5];
        break;
      default:
        table[note] = static_cast<int>(random.Next() % 128);
        break;
    }
  }
  return table;
}

void CheckMoved(const std::string& bytes, const MidiFile& file, const NoteTable& table,
                const PartRemapOptions& options, const PartRemap& remap) {
  if (remap.bytes.size() != bytes.size()) Fail("the moved part has another length");
  std::vector<int> allowed(bytes.size(), -1);  // the note each note position may hold; -1: none
  for (const NoteEvent& event : file.notes)
    if (Chosen(event.channel, options.channel)) allowed[event.position] = Moved(table, event.note);
  for (const QuietedNoteOff& off : remap.quieted) {
    if (allowed[off.position] != off.target) Fail("a quieted note-off that is no moved note's");
    if (options.notQuiet[off.quietNote]) Fail("an excluded note taken as quiet");
    allowed[off.position] = off.quietNote;
  }
  int changed = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (allowed[i] < 0 ? bytes[i] != remap.bytes[i] : At(remap.bytes, i) != allowed[i])
      Fail("byte " + std::to_string(i) + " is not what the table gives");
    changed += bytes[i] != remap.bytes[i];
  }
  if (changed != remap.bytesChanged) Fail("the changed bytes are miscounted");

  MidiFile after;
  std::string reason;
  if (!ReadMidiFile(remap.bytes, after, reason)) Fail("the moved part does not read: " + reason);
  if (after.notes.size() != file.notes.size()) Fail("the moved part holds other events");
  for (std::size_t i = 0; i < file.notes.size(); ++i) {
    const NoteEvent& a = file.notes[i];
    const NoteEvent& b = after.notes[i];
    if (a.position != b.position || a.tick != b.tick || a.channel != b.channel || a.kind != b.kind ||
        a.value != b.value || a.track != b.track)
      Fail("the moved part's event " + std::to_string(i) + " is another event");
  }
  for (const std::string& line : DescribePartRemap(remap))
    if (line.empty() || line.find('\n') != std::string::npos) Fail("a report line that is not one line");
}

// Plays input and output side by side. Each (channel, note) of the output
// must sound exactly while one of its sources in the input sounds.
void CheckPlaying(const std::string& output, const MidiFile& file, const NoteTable& table, int channel) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < file.notes.size(); ++i)
    if (Chosen(file.notes[i].channel, channel)) order.push_back(i);
  if (file.format == 1)
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return file.notes[a].tick < file.notes[b].tick; });
  std::vector<bool> in(16 * 128, false);
  std::vector<bool> out(16 * 128, false);
  std::vector<int> sourcesSounding(16 * 128, 0);  // per output note
  for (const std::size_t i : order) {
    const NoteEvent& event = file.notes[i];
    const int key = event.channel * 128;
    const int target = Moved(table, event.note);
    const int written = At(output, event.position);
    const bool starts = event.kind == NoteEventKind::kNoteOn;
    if (starts || EndsTheNote(event.kind)) {
      if (in[key + event.note] != starts) sourcesSounding[key + target] += starts ? 1 : -1;
      in[key + event.note] = starts;
      out[key + written] = starts;
    }
    if (out[key + target] != (sourcesSounding[key + target] > 0))
      Fail("note " + std::to_string(target) + " on channel " + std::to_string(event.channel + 1) +
           (out[key + target] ? " sounds after" : " is cut short by") + " the event at byte " +
           std::to_string(event.position));
    if (written != target && out[key + written]) Fail("a quiet note sounds");
  }
}

// Moved by `by` notes and back, where every note used stays in 0-127.
void CheckShiftAndBack(const std::string& bytes, const MidiFile& file, int channel, int by) {
  for (const NoteEvent& event : file.notes)
    if (Chosen(event.channel, channel) && (event.note + by < 0 || event.note + by > 127)) return;
  NoteTable there;
  NoteTable back;
  for (int note = 0; note < 128; ++note) {
    there[note] = note + by >= 0 && note + by < 128 ? note + by : -1;
    back[note] = note - by >= 0 && note - by < 128 ? note - by : -1;
  }
  PartRemapOptions options;
  options.channel = channel;
  const PartRemap moved = RemapPart(bytes, file, there, options);
  if (!moved.quieted.empty() || moved.overlapsLeft != 0) Fail("a shift quieted a note-off");
  MidiFile movedFile;
  std::string reason;
  if (!ReadMidiFile(moved.bytes, movedFile, reason)) Fail("a shifted part does not read: " + reason);
  if (RemapPart(moved.bytes, movedFile, back, options).bytes != bytes)
    Fail("shifted and back is another part");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  MidiFile file;
  std::string reason;
  if (!ReadMidiFile(bytes, file, reason)) {
    if (reason.empty() || reason.find('\n') != std::string::npos) Fail("a refusal without a one-line reason");
    return 0;
  }
  CheckEvents(bytes, file);

  Random random(Checksum(bytes));
  PartRemapOptions options;
  const std::uint32_t pick = random.Next() % 4;
  options.channel = pick == 0   ? kAllChannels
                    : pick == 1 ? static_cast<int>(random.Next() % 16)
                                : kDrumChannel;
  if (random.Next() % 8 == 0) options.notQuiet.set();
  for (int i = random.Next() % 4; i > 0; --i) options.notQuiet.set(random.Next() % 128);
  const NoteTable table = SomeTable(random);
  const PartRemap remap = RemapPart(bytes, file, table, options);
  CheckMoved(bytes, file, table, options, remap);
  if (remap.overlapsLeft == 0) CheckPlaying(remap.bytes, file, table, options.channel);

  const PartRemap same = RemapPart(bytes, file, IdentityNoteTable(), options);
  if (same.bytes != bytes || same.bytesChanged != 0 || !same.quieted.empty())
    Fail("the identity table changed the part");
  CheckShiftAndBack(bytes, file, options.channel, static_cast<int>(random.Next() % 11) - 5);
  return 0;
}
