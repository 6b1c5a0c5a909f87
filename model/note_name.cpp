#include "model/note_name.h"

#include <cstring>

namespace {

const char kPitchNames[12][4] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

}  // namespace

void FormatNoteName(char* buffer, std::int32_t note, std::int32_t octaveOfNote60) {
  if (note < 0 || note > 127) {
    buffer[0] = '\0';
    return;
  }
  if (octaveOfNote60 < 3 || octaveOfNote60 > 5) octaveOfNote60 = kDefaultOctaveOfNote60;
  // Octaves run from -2 (note 0 with note 60 as C3) to 10 (note 127 with C5).
  const int octave = note / 12 - 5 + octaveOfNote60;
  const char* pitch = kPitchNames[note % 12];
  std::size_t length = std::strlen(pitch);
  std::memcpy(buffer, pitch, length);
  if (octave < 0) buffer[length++] = '-';
  const int digits = octave < 0 ? -octave : octave;
  if (digits >= 10) buffer[length++] = static_cast<char>('0' + digits / 10);
  buffer[length++] = static_cast<char>('0' + digits % 10);
  buffer[length] = '\0';
}

std::string BracketedNoteName(std::int32_t note, std::int32_t octaveOfNote60) {
  char name[kNoteNameSize];
  FormatNoteName(name, note, octaveOfNote60);
  return std::string("[") + name + "]";
}
