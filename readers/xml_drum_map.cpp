#include "readers/xml_drum_map.h"

#include "codec/lines.h"

namespace {

// The child <KIND name="NAME" value="..."/>'s value, or null.
const std::string* Value(const XmlElement& parent, const char* kind, const char* name) {
  for (const XmlElement& child : parent.children) {
    const std::string* childName = child.Attribute("name");
    if (child.name == kind && childName != nullptr && *childName == name) return child.Attribute("value");
  }
  return nullptr;
}

const XmlElement* List(const XmlElement& root, const char* name) {
  for (const XmlElement& list : root.children) {
    const std::string* listName = list.Attribute("name");
    if (list.name == "list" && listName != nullptr && *listName == name) return &list;
  }
  return nullptr;
}

// One setting of an item: kept when the file gives it within its range; a
// value out of range is left out with a warning, so the writer's default
// stands in.
void Setting(const XmlElement& item, const char* name, int low, int high, std::optional<int>& setting,
             DrumMapInput& map) {
  const std::string* text = Value(item, "int", name);
  if (text == nullptr) return;
  int value;
  if (ParseBoundedInt(*text, low, high, value)) {
    setting = value;
    return;
  }
  if (map.warnings.size() < 20)
    map.warnings.push_back("XML line " + std::to_string(item.line) + ": " + name + " " +
                           std::string(TrimBlanks(*text)).substr(0, 20) + " is not " + std::to_string(low) +
                           "-" + std::to_string(high) + " and is left out");
}

NoteSettings Settings(const XmlElement& item, DrumMapInput& map) {
  NoteSettings settings;
  Setting(item, "ONote", 0, 127, settings.outputNote, map);
  Setting(item, "Channel", kTrackChannel, 15, settings.channel, map);
  std::optional<int> mute;
  Setting(item, "Mute", 0, 1, mute, map);
  if (mute) settings.mute = *mute != 0;
  Setting(item, "DisplayNote", 0, 127, settings.displayNote, map);
  Setting(item, "HeadSymbol", -1000000, 1000000, settings.headSymbol, map);
  Setting(item, "Voice", -1000000, 1000000, settings.voice, map);
  return settings;
}

}  // namespace

bool ReadXmlDrumMap(const XmlElement& root, DrumMapInput& map, std::string& reason) {
  map = DrumMapInput();
  map.prefix = NotePrefix::kBracketed;
  if (root.name != "DrumMap") {
    reason = "the root element is <" + root.name + ">, not <DrumMap>";
    return false;
  }
  if (const std::string* name = Value(root, "string", "Name")) map.mapName = *name;
  for (const XmlElement& list : root.children) {
    const std::string* listName = list.Attribute("name");
    if (list.name != "list" || listName == nullptr || *listName != "Map") continue;
    for (const XmlElement& item : list.children) {
      if (item.name != "item") continue;
      const std::string* number = Value(item, "int", "INote");
      const std::string* name = Value(item, "string", "Name");
      int note;
      if (number == nullptr || !ParseNoteNumber(TrimBlanks(*number), note)) {
        reason = "XML line " + std::to_string(item.line) + ": an item whose INote is not a note number 0-127";
        return false;
      }
      map.notes.push_back({note, name != nullptr ? *name : std::string(), Settings(item, map), std::nullopt});
    }
  }
  if (const XmlElement* order = List(root, "Order")) {
    for (const XmlElement& item : order->children) {
      int note;
      const std::string* value = item.Attribute("value");
      if (item.name != "item") continue;
      if (value == nullptr || !ParseNoteNumber(TrimBlanks(*value), note)) {
        map.warnings.push_back("XML line " + std::to_string(item.line) +
                               ": the Order list names a note that is not 0-127; the order is not kept");
        map.order.clear();
        break;
      }
      map.order.push_back(note);
    }
    if (!map.order.empty()) map.orderStyle = OrderStyle::kXml;
  }
  return true;
}

bool ReadXmlDrumMap(std::string_view bytes, const ReadOptions&, DrumMapInput& map, std::string& reason) {
  XmlElement root;
  return ParseXml(bytes, XmlText::kBytes, root, reason) && ReadXmlDrumMap(root, map, reason);
}
