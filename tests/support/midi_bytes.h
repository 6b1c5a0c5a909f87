// Standard MIDI Files made byte by byte for the tests: chunks, variable-length
// numbers, a RIFF wrapping, and the real grooves of tests/data/midi.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace test {

// The bytes given, each 0-255.
std::string Bytes(std::initializer_list<int> bytes);

// A variable-length number: 7 bits a byte, the highest first.
std::string Vlq(std::uint32_t value);

// A chunk: its four-letter type, its length (big-endian) and `body`.
std::string Chunk(const std::string& type, const std::string& body);

// The header chunk: format, tracks, division.
std::string MidiHeader(int format, int tracks, int division = 480);

// A track chunk holding `events`, with an end-of-track event added.
std::string Track(const std::string& events);

// A whole file: a header for `tracks` and each track with its end.
std::string MidiFileBytes(int format, const std::vector<std::string>& tracks, int division = 480);

// A RIFF MIDI file (RMID) holding `smf` in its data chunk, after `before`
// (other RIFF chunks, whole).
std::string RiffMidi(const std::string& smf, const std::string& before = "");

// A RIFF chunk: type, little-endian length, body, a pad byte if odd.
std::string RiffChunk(const std::string& type, const std::string& body);

// The real grooves in tests/data/midi, by file name.
std::vector<std::string> RealGrooves();

}  // namespace test
