// drummap-export's command line: its options, their checks and their help.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "formats/conversion.h"
#include "formats/format_table.h"
#include "formats/piece_arrangement.h"
#include "model/general_midi_percussion.h"
#include "model/note_name.h"
#include "parts/part_remap.h"

// What the command line asks for.
struct Options {
  std::vector<const FormatRow*> formats{&kFormats[0]};
  bool formatGiven = false;  // --format; else -o's file name may choose
  std::string name = "Untitled";
  bool nameGiven = false;
  bool noteNames = true;
  bool moveEmptyPads = true;
  int octaveOfNote60 = kDefaultOctaveOfNote60;
  bool fillEmptyWithGeneralMidi = false;
  GeneralMidiLevel fillEmptyLevel = GeneralMidiLevel::k1;  // --fill-empty gm2: level 2
  std::string output;
  std::vector<std::string> inputs;
  InputSettings input;
  bool strict = false;
  bool show = false;  // --show: print what each input holds, write nothing
  // Files dropped on the program (no option of the command line): each
  // output beside its input, in every format of `formats` but the one the
  // input is read as.
  bool besideInputs = false;
  std::string remapTo;  // --remap-to: a map's file, or gm or gm2; empty: no remap
  // --remap-from: the map MIDI parts are written for, a file or gm or gm2;
  // given, every input is a part. Else parts are found by their content.
  std::string remapFrom = "gm";
  bool remapFromGiven = false;
  int channel = kDrumChannel;  // --channel: 0-15, or kAllChannels
  bool channelGiven = false;
  LayoutChoice layoutByPiece = LayoutChoice::kFormatDefault;
  bool orderByPiece = false;
  bool colourByPiece = false;
};

// ParseArguments' answer when the arguments ask for an export.
constexpr int kRunExport = -1;

// Returns kRunExport when the arguments ask for an export, else the exit
// code: 0 after --help or --version (printed on `out`), 1 when that could not
// be printed, 2 after a usage error (the problem and the usage on `err`).
int ParseArguments(int argc, const char* const* argv, Options& options, std::ostream& out, std::ostream& err);
