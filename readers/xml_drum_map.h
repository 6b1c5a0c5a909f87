// Reads the XML drum map, ours or the sequencer's: <DrumMap> with the map's
// <string name="Name">, in <list name="Map"> one <item> per note with
// <int name="INote">, its settings (ONote, Channel, Mute, DisplayNote,
// HeadSymbol, Voice) and <string name="Name">, and <list name="Order">.
// Length, PortIndex, QuantizeIndex and the rest are not kept. The names are
// taken as the bytes they are (the file is 8-bit text).
#pragma once

#include <string>
#include <string_view>

#include "model/drum_map_input.h"

bool ReadXmlDrumMap(std::string_view bytes, const ReadOptions& options, DrumMapInput& map,
                    std::string& reason);
