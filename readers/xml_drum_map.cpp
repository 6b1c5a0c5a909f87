#include "readers/xml_drum_map.h"

#include "codec/lines.h"
#include "model/notes_to_map.h"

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

// The settings of an item, found in one pass over its children: each is
// kept when the file gives it within its range; a value out of range is
// left out with a warning, so the writer's default stands in.
struct SettingField {
  const char* name;
  int low, high;
  std::optional<int> NoteSettings::*field;  // null: Mute, a bool
};

const SettingField kSettings[] = {
    {"ONote", 0, 127, &NoteSettings::outputNote},
    {"Channel", kTrackChannel, 15, &NoteSettings::channel},
    {"Mute", 0, 1, nullptr},
    {"DisplayNote", 0, 127, &NoteSettings::displayNote},
    {"HeadSymbol", -1000000, 1000000, &NoteSettings::headSymbol},
    {"Voice", -1000000, 1000000, &NoteSettings::voice},
};

// The item's INote and Name, and its settings.
struct Item {
  const std::string* number = nullptr;
  const std::string* name = nullptr;
  NoteSettings settings;
};

Item ReadItem(const XmlElement& item, DrumMapInput& map) {
  Item read;
  for (const XmlElement& child : item.children) {
    const std::string* childName = child.Attribute("name");
    if (childName == nullptr) continue;
    if (child.name == "string") {
      if (*childName == "Name") read.name = child.Attribute("value");
      continue;
    }
    if (child.name != "int") continue;
    if (*childName == "INote") {
      read.number = child.Attribute("value");
      continue;
    }
    for (const SettingField& setting : kSettings) {
      if (*childName != setting.name) continue;
      const std::string* text = child.Attribute("value");
      int value;
      if (text == nullptr) break;
      if (!ParseBoundedInt(*text, setting.low, setting.high, value)) {
        if (++map.droppedSettings <= kWarningsOfAKind)
          map.warnings.push_back("XML line " + std::to_string(child.line) + ": " + setting.name + " " +
                                 std::string(TrimBlanks(*text)).substr(0, 20) + " is not " +
                                 std::to_string(setting.low) + "-" + std::to_string(setting.high) +
                                 " and is left out");
      } else if (setting.field == nullptr) {
        read.settings.mute = value != 0;
      } else {
        read.settings.*setting.field = value;
      }
      break;
    }
  }
  return read;
}

}  // namespace

bool ReadXmlDrumMap(const XmlElement& root, DrumMapInput& map, std::string& reason) {
  map = DrumMapInput();
  map.prefix = NotePrefix::kBracketed;
  if (!RootElementIs(root, "DrumMap", reason)) return false;
  if (const std::string* name = Value(root, "string", "Name")) map.mapName = map.Keep(*name);
  for (const XmlElement& list : root.children) {
    const std::string* listName = list.Attribute("name");
    if (list.name != "list" || listName == nullptr || *listName != "Map") continue;
    for (const XmlElement& item : list.children) {
      if (item.name != "item") continue;
      const Item read = ReadItem(item, map);
      int note;
      if (read.number == nullptr || !ParseNoteNumber(TrimBlanks(*read.number), note)) {
        reason = "XML line " + std::to_string(item.line) + ": an item whose INote is not a note number 0-127";
        return false;
      }
      // A display note equal to the note is the map's default, as if unset:
      // the MuseScore drumset writes a set one on that note's own line.
      NoteSettings settings = read.settings;
      if (settings.displayNote == note) settings.displayNote.reset();
      map.AddBuilt({note, {}, settings, std::nullopt},
                   read.name != nullptr ? std::string_view(*read.name) : std::string_view());
    }
  }
  if (map.droppedSettings > kWarningsOfAKind)
    map.warnings.push_back("... and " + std::to_string(map.droppedSettings - kWarningsOfAKind) +
                           " more settings out of range");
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
