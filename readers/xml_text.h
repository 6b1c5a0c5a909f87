// Text that an XmlReader handed out, kept in the DrumMapInput read: a view
// of the input's bytes stays a view, text the reader built (references
// replaced) is copied into the input's own.
#pragma once

#include <string_view>

#include "codec/xml_reader.h"
#include "model/drum_map_input.h"

inline std::string_view KeepXmlText(DrumMapInput& map, const XmlReader& xml, std::string_view text) {
  return xml.InInput(text) ? text : map.Keep(text);
}

// Adds `note` named `name`; a name the reader built is kept only when the
// entry is.
inline void AddXmlNote(DrumMapInput& map, const XmlReader& xml, InputNote note, std::string_view name) {
  if (xml.InInput(name) || name.empty()) {
    note.name = name;
    map.Add(note);
  } else {
    map.AddBuilt(note, name);
  }
}
