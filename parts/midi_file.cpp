#include "parts/midi_file.h"

#include <cstring>

#include "codec/input_limit.h"

namespace {

std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint32_t LittleEndian32(const unsigned char* p) {
  return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

std::string Hex(unsigned char byte) {
  const char* digits = "0123456789ABCDEF";
  return std::string("0x") + digits[byte >> 4] + digits[byte & 15];
}

std::string At(std::size_t position) { return "byte " + std::to_string(position); }

// A chunk's type as text, for a reason: printable ASCII as it is, else hex.
std::string ChunkType(const unsigned char* p) {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    if (p[i] < 0x20 || p[i] > 0x7E) {
      text.clear();
      for (int j = 0; j < 4; ++j) text += (j ? " " : "") + Hex(p[j]);
      return text;
    }
    text += static_cast<char>(p[i]);
  }
  return text;
}

// Where a RIFF file keeps its MIDI file: the `data` chunk of an RMID form.
bool FindRiffMidiData(const unsigned char* bytes, std::size_t size, std::size_t& begin, std::size_t& end,
                      std::string& reason) {
  if (size < 12) {
    reason = "a RIFF file cut off in its header";
    return false;
  }
  if (std::memcmp(bytes + 8, "RMID", 4) != 0) {
    reason = "a RIFF file of type " + ChunkType(bytes + 8) + ", not a MIDI file (RMID)";
    return false;
  }
  // The RIFF size may claim less or more than the file holds; the chunks
  // are read as far as the file goes.
  std::size_t position = 12;
  // The last chunk's pad byte may be missing: `position` can pass the end.
  while (position <= size && size - position >= 8) {
    const std::size_t length = LittleEndian32(bytes + position + 4);
    const std::size_t data = position + 8;
    if (std::memcmp(bytes + position, "data", 4) == 0) {
      if (length > size - data) {
        reason = "the RIFF data chunk at " + At(position) + " gives " + std::to_string(length) +
                 " bytes, past the end of the file at " + At(size);
        return false;
      }
      begin = data;
      end = data + length;
      return true;
    }
    if (length > size - data) break;
    position = data + length + (length & 1);  // chunks are padded to an even length
  }
  reason = "a RIFF MIDI file (RMID) without its data chunk";
  return false;
}

// Reads one track chunk's events, [begin, end) of `bytes`.
class TrackReader {
 public:
  // `fileEnd` is where the MIDI file ends, `endName` what ends there.
  TrackReader(const unsigned char* bytes, std::size_t begin, std::size_t end, std::size_t fileEnd,
              const char* endName, std::uint16_t track, std::vector<NoteEvent>& notes)
      : bytes_(bytes),
        position_(begin),
        end_(end),
        fileEnd_(fileEnd),
        endName_(endName),
        track_(track),
        notes_(notes) {}

  bool Read(std::string& reason) {
    std::uint64_t tick = 0;
    unsigned char status = 0;  // the running status; 0 before the first channel message
    while (position_ < end_) {
      eventStart_ = position_;
      std::uint32_t delta = 0;
      if (!Number(delta, reason)) return false;
      tick += delta;
      if (position_ >= end_) return CutOff(reason);
      const unsigned char first = bytes_[position_];
      if (first == 0xFF) {
        ++position_;
        if (position_ >= end_) return CutOff(reason);
        const unsigned char type = bytes_[position_++];
        if (!SkipCounted(reason)) return false;
        // End of track: what follows in the chunk is no event.
        if (type == 0x2F) return true;
        continue;
      }
      if (first == 0xF0 || first == 0xF7) {
        ++position_;
        if (!SkipCounted(reason)) return false;
        continue;
      }
      if (first > 0xF0) {
        reason = Where() + At(position_) + " (" + Hex(first) +
                 ") starts an event: system messages other than F0 and F7 are held in a MIDI file only " +
                 "inside an F7 packet";
        return false;
      }
      if (first & 0x80) {
        status = first;
        ++position_;
      } else if (status == 0) {
        reason = Where() + "running status at " + At(position_) + " with no status before it";
        return false;
      }
      const unsigned char high = status & 0xF0;
      const std::size_t count = (high == 0xC0 || high == 0xD0) ? 1 : 2;
      if (end_ - position_ < count) return CutOff(reason);
      for (std::size_t i = 0; i < count; ++i) {
        if (bytes_[position_ + i] & 0x80) {
          reason = Where() + At(position_ + i) + " (" + Hex(bytes_[position_ + i]) + ") in the event at " +
                   At(eventStart_) + ", where a data byte (0-127) belongs";
          return false;
        }
      }
      if (high == 0x80 || high == 0x90 || high == 0xA0) {
        NoteEvent event;
        event.tick = tick;
        event.position = static_cast<std::uint32_t>(position_);
        event.track = track_;
        event.channel = status & 0x0F;
        event.note = bytes_[position_];
        event.value = bytes_[position_ + 1];
        event.kind = high == 0x80   ? NoteEventKind::kNoteOff
                     : high == 0xA0 ? NoteEventKind::kAftertouch
                     : event.value  ? NoteEventKind::kNoteOn
                                    : NoteEventKind::kNoteOnZero;
        notes_.push_back(event);
      }
      position_ += count;
    }
    return true;
  }

 private:
  std::string Where() const { return "track " + std::to_string(track_ + 1) + ": "; }

  bool CutOff(std::string& reason) const {
    if (end_ == fileEnd_)
      reason = Where() + "the event at " + At(eventStart_) + " is cut off at " + endName_;
    else
      reason = Where() + "the event at " + At(eventStart_) + " runs past the track's end at " + At(end_);
    return false;
  }

  // A variable-length number: at most 4 bytes, 7 bits each.
  bool Number(std::uint32_t& value, std::string& reason) {
    const std::size_t start = position_;
    value = 0;
    for (int i = 0; i < 4; ++i) {
      if (position_ >= end_) return CutOff(reason);
      const unsigned char byte = bytes_[position_++];
      value = (value << 7) | (byte & 0x7F);
      if (!(byte & 0x80)) return true;
    }
    reason = Where() + "a variable-length number at " + At(start) + " longer than 4 bytes";
    return false;
  }

  // A length and as many bytes: a meta event's or a system-exclusive packet's.
  bool SkipCounted(std::string& reason) {
    std::uint32_t length = 0;
    if (!Number(length, reason)) return false;
    if (length > end_ - position_) return CutOff(reason);
    position_ += length;
    return true;
  }

  const unsigned char* bytes_;
  std::size_t position_;
  std::size_t end_;
  std::size_t fileEnd_;
  const char* endName_;
  std::uint16_t track_;
  std::vector<NoteEvent>& notes_;
  std::size_t eventStart_ = 0;
};

}  // namespace

bool LooksLikeMidiFile(std::string_view bytes) {
  return bytes.substr(0, 4) == "MThd" || (bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "RMID");
}

bool ReadMidiFile(std::string_view text, MidiFile& file, std::string& reason) {
  file = MidiFile();
  if (text.size() > kInputFileMaxBytes) {
    reason =
        "larger than " + std::to_string(kInputFileMaxBytes / (1024 * 1024)) + " MiB, more than any drum part";
    return false;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t begin = 0;
  std::size_t end = text.size();
  if (text.substr(0, 4) == "RIFF" && !FindRiffMidiData(bytes, text.size(), begin, end, reason)) return false;
  const char* endName = begin == 0 ? "the end of the file" : "the end of the RIFF data chunk";

  if (end - begin < 4 || std::memcmp(bytes + begin, "MThd", 4) != 0) {
    reason = "not a MIDI file: it does not begin with MThd";
    return false;
  }
  if (end - begin < 14) {
    reason = "the header chunk is cut off at " + std::string(endName);
    return false;
  }
  const std::size_t headerLength = BigEndian32(bytes + begin + 4);
  if (headerLength < 6) {
    reason = "the header chunk gives " + std::to_string(headerLength) +
             " bytes, fewer than the 6 of format, tracks and division";
    return false;
  }
  if (headerLength > end - begin - 8) {
    reason = "the header chunk gives " + std::to_string(headerLength) + " bytes, past " + endName + " at " +
             At(end);
    return false;
  }
  file.headerPosition = begin;
  file.format = (bytes[begin + 8] << 8) | bytes[begin + 9];
  file.tracks = (bytes[begin + 10] << 8) | bytes[begin + 11];
  file.division = static_cast<std::uint16_t>((bytes[begin + 12] << 8) | bytes[begin + 13]);
  if (file.format > 2) {
    reason = "format " + std::to_string(file.format) + ", not 0, 1 or 2";
    return false;
  }
  if (file.tracks == 0) {
    reason = "the header gives no track";
    return false;
  }
  if (file.format == 0 && file.tracks != 1) {
    reason = "format 0 with " + std::to_string(file.tracks) + " tracks; format 0 holds one";
    return false;
  }

  // An event takes at least three bytes (a delta and two data bytes), so
  // the events never outgrow this, and a large file is not copied while
  // its events are collected.
  file.notes.reserve((end - begin) / 3);
  int tracksRead = 0;
  std::size_t position = begin + 8 + headerLength;
  while (position < end) {
    if (end - position < 8) {
      reason = "the chunk header at " + At(position) + " is cut off at " + endName;
      return false;
    }
    const std::size_t length = BigEndian32(bytes + position + 4);
    const std::size_t data = position + 8;
    if (length > end - data) {
      reason = "the chunk at " + At(position) + " (" + ChunkType(bytes + position) + ") gives " +
               std::to_string(length) + " bytes, past " + endName + " at " + At(end);
      return false;
    }
    // Chunks of other types are skipped, as a MIDI file allows.
    if (std::memcmp(bytes + position, "MTrk", 4) == 0) {
      if (tracksRead == file.tracks) {
        reason = "the header gives " + std::to_string(file.tracks) +
                 (file.tracks == 1 ? " track" : " tracks") + ", the file holds more";
        return false;
      }
      TrackReader track(bytes, data, data + length, end, endName, static_cast<std::uint16_t>(tracksRead),
                        file.notes);
      if (!track.Read(reason)) return false;
      ++tracksRead;
    }
    position = data + length;
  }
  if (tracksRead != file.tracks) {
    reason = "the header gives " + std::to_string(file.tracks) + (file.tracks == 1 ? " track" : " tracks") +
             ", the file holds " + std::to_string(tracksRead);
    return false;
  }
  return true;
}
