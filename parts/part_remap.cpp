#include "parts/part_remap.h"

#include <algorithm>
#include <numeric>

#include "codec/lines.h"

namespace {

constexpr int kChannels = 16;
constexpr int kNotes = 128;

bool Chosen(int channel, int choice) { return choice == kAllChannels || channel == choice; }

// The note `note` becomes: its table entry, or itself when it has none.
int Moved(const NoteTable& table, int note) {
  const int target = table[static_cast<std::size_t>(note)];
  return target >= 0 && target < kNotes ? target : note;
}

std::string Numbers(const std::vector<int>& notes) {
  std::vector<std::string> words;
  for (const int note : notes) words.push_back(std::to_string(note));
  std::vector<const char*> pointers;
  for (const std::string& word : words) pointers.push_back(word.c_str());
  return JoinedWithAnd(pointers);
}

std::string Plural(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The events of merged notes in the order a player meets them: a track's
// events in the file's order, the tracks of format 1 side by side in time
// (at the same tick, the earlier track first). Formats 0 and 2 are in that
// order already: one track, or tracks played one after another.
std::vector<std::size_t> InPlayingOrder(const MidiFile& file, std::vector<std::size_t> indices) {
  if (file.format == 1)
    std::stable_sort(indices.begin(), indices.end(),
                     [&](std::size_t a, std::size_t b) { return file.notes[a].tick < file.notes[b].tick; });
  return indices;
}

}  // namespace

NoteTable IdentityNoteTable() {
  NoteTable table;
  std::iota(table.begin(), table.end(), 0);
  return table;
}

bool ParseChannelChoice(std::string_view text, int& channel, std::string& reason) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (lower == "all") {
    channel = kAllChannels;
    return true;
  }
  int number = 0;
  bool digits = !text.empty() && text.size() <= 2;
  for (const char c : text) {
    digits = digits && c >= '0' && c <= '9';
    number = number * 10 + (c - '0');
  }
  if (!digits || number < 1 || number > 16) {
    reason = "the channel is 1 to 16 or all, not \"" + std::string(text) + "\"";
    return false;
  }
  channel = number - 1;
  return true;
}

void CountNotes(const MidiFile& file, int channel, std::array<int, 128>& events, std::array<int, 128>& hits) {
  events.fill(0);
  hits.fill(0);
  for (const NoteEvent& event : file.notes) {
    if (!Chosen(event.channel, channel)) continue;
    ++events[event.note];
    if (event.kind == NoteEventKind::kNoteOn) ++hits[event.note];
  }
}

PartRemap RemapPart(std::string_view bytes, const MidiFile& file, const NoteTable& table,
                    const PartRemapOptions& options) {
  PartRemap result;
  result.bytes.assign(bytes.data(), bytes.size());
  CountNotes(file, options.channel, result.events, result.hits);

  // Which notes of the input each output note of each channel comes from,
  // and which notes each channel plays once moved.
  std::vector<std::bitset<kNotes>> sources(kChannels * kNotes);
  std::array<std::bitset<kNotes>, kChannels> played;
  std::bitset<kNotes> sourcesUsed;
  for (const NoteEvent& event : file.notes) {
    if (!Chosen(event.channel, options.channel)) continue;
    const int target = Moved(table, event.note);
    sources[event.channel * kNotes + target].set(event.note);
    played[event.channel].set(static_cast<std::size_t>(target));
    sourcesUsed.set(event.note);
  }
  for (int note = 0; note < kNotes; ++note)
    if (sourcesUsed[note] && Moved(table, note) == note && table[note] != note)
      result.withoutCounterpart.push_back(note);

  // Merged notes, over all chosen channels.
  for (int target = 0; target < kNotes; ++target) {
    std::bitset<kNotes> from;
    for (int channel = 0; channel < kChannels; ++channel) from |= sources[channel * kNotes + target];
    if (from.count() < 2) continue;
    MergedNote merged{target, {}};
    for (int note = 0; note < kNotes; ++note)
      if (from[note]) merged.sources.push_back(note);
    result.merged.push_back(merged);
  }

  // Each note of the input becomes its target, unless it is a note-off that
  // would end its target while another of the target's sources sounds: that
  // one names the channel's quiet note instead.
  std::vector<int> newNote(file.notes.size(), -1);
  std::vector<std::size_t> mergedEvents;
  for (std::size_t i = 0; i < file.notes.size(); ++i) {
    const NoteEvent& event = file.notes[i];
    if (!Chosen(event.channel, options.channel)) continue;
    const int target = Moved(table, event.note);
    newNote[i] = target;
    if (sources[event.channel * kNotes + target].count() > 1) mergedEvents.push_back(i);
  }
  std::array<int, kChannels> quiet;
  for (int channel = 0; channel < kChannels; ++channel) {
    quiet[channel] = -1;
    for (int note = 0; note < kNotes && quiet[channel] < 0; ++note)
      if (!played[channel][note] && !options.notQuiet[note]) quiet[channel] = note;
  }
  std::vector<std::bitset<kNotes>> sounding(kChannels * kNotes);
  for (const std::size_t i : InPlayingOrder(file, std::move(mergedEvents))) {
    const NoteEvent& event = file.notes[i];
    std::bitset<kNotes>& now = sounding[event.channel * kNotes + newNote[i]];
    if (event.kind == NoteEventKind::kNoteOn) now.set(event.note);
    if (!EndsTheNote(event.kind)) continue;
    now.reset(event.note);
    if (now.none()) continue;
    if (quiet[event.channel] < 0) {
      ++result.overlapsLeft;
      continue;
    }
    result.quieted.push_back({event.position, event.tick, event.track, event.channel, event.note, newNote[i],
                              quiet[event.channel]});
    newNote[i] = quiet[event.channel];
  }
  std::sort(result.quieted.begin(), result.quieted.end(),
            [](const QuietedNoteOff& a, const QuietedNoteOff& b) { return a.position < b.position; });

  for (std::size_t i = 0; i < file.notes.size(); ++i) {
    if (newNote[i] < 0 || newNote[i] == file.notes[i].note) continue;
    result.bytes[file.notes[i].position] = static_cast<char>(newNote[i]);
    ++result.bytesChanged;
  }
  return result;
}

std::vector<std::string> DescribePartRemap(const PartRemap& remap) {
  std::vector<std::string> lines;
  for (const int note : remap.withoutCounterpart)
    lines.push_back("note " + std::to_string(note) + " has no counterpart and stays (" +
                    Plural(remap.events[note], "event", "events") + ")");
  for (const MergedNote& merged : remap.merged)
    lines.push_back("notes " + Numbers(merged.sources) + (merged.sources.size() == 2 ? " both" : " all") +
                    " become note " + std::to_string(merged.target));
  // The quieted note-offs, one line per channel and note they spared, in
  // the order first met.
  std::vector<int> count(kChannels * kNotes, 0);
  std::vector<const QuietedNoteOff*> firsts;
  for (const QuietedNoteOff& off : remap.quieted)
    if (count[off.channel * kNotes + off.target]++ == 0) firsts.push_back(&off);
  for (const QuietedNoteOff* off : firsts) {
    const int n = count[off->channel * kNotes + off->target];
    lines.push_back("note " + std::to_string(off->target) + " on channel " +
                    std::to_string(off->channel + 1) + ": " + Plural(n, "note-off", "note-offs") +
                    " that would end it while another of its notes sounds " + (n == 1 ? "ends" : "end") +
                    " note " + std::to_string(off->quietNote) +
                    " instead, which nothing on the channel plays");
  }
  if (remap.overlapsLeft > 0)
    lines.push_back(
        Plural(remap.overlapsLeft, "note-off still ends", "note-offs still end") +
        " a merged note early: every note of its channel is played or excluded, so none is free to take " +
        (remap.overlapsLeft == 1 ? "it" : "them"));
  return lines;
}
