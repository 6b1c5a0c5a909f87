// The wizard's drum map: the export state made into a map, and the one call
// that writes it in the selected format to the chosen file.
#pragma once

#include "model/drum_map.h"

// The pads' names on notes 24-119, the map name, and the text conversion the
// run installed (export/export_text.h).
DrumMap MapFromExportState();
// The options of the export state; the title's stem is the saved file's
// name, none while the output is captured.
WriteOptions WriteOptionsFromExportState();

// Writes `exportState.filePath` in the format that `exportState.formatIndex`
// names. False when the file could not be written completely (any existing
// file is then left as it was), and when the index names no format: then
// nothing is written at all.
bool WriteDrumMap();
