// Cakewalk instrument definitions (.ins), loaded in Cakewalk's instrument
// definitions dialog (Import): a note-name list named after the map with
// each named note in note order, and an instrument of the same name whose
// keys use that list for every bank and patch and which is marked as drums
// ("Key[*,*]=", "Drum[*,*]=1"). CR LF, Windows-1252 as Cakewalk reads it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/drum_map.h"

std::string WriteInstrumentDefinitions(const DrumMap& map, const WriteOptions& options);

// A name (UTF-8) as the file holds it, in Windows-1252: a character the code
// page lacks becomes '?', ';' (a comment there) ',', a line break a blank.
std::string InstrumentDefinitionsText(std::string_view utf8);

// What the file cannot hold: a character outside Windows-1252 (written as
// '?') and ';', which begins a comment (written as ','); the names and the
// title are counted.
std::vector<std::string> InstrumentDefinitionsLosses(const DrumMap& map, const WriteOptions& options);
