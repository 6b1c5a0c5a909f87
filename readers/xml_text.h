// Text that an XmlReader handed out, kept in the DrumMapInput read. It is
// copied into the input's own blocks of text (no allocation of its own)
// even where it is a view of the bytes read: callers may drop the bytes
// once the map is read.
#pragma once

#include <string_view>

#include "codec/xml_reader.h"
#include "model/drum_map_input.h"

inline std::string_view KeepXmlText(DrumMapInput& map, const XmlReader&, std::string_view text) {
  return map.Keep(text);
}

// Adds `note` named `name`; the name is kept only when the entry is.
inline void AddXmlNote(DrumMapInput& map, const XmlReader&, InputNote note, std::string_view name) {
  map.AddBuilt(note, name);
}
