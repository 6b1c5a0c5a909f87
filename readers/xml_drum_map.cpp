#include "readers/xml_drum_map.h"

#include <vector>

#include "codec/lines.h"
#include "codec/xml_reader.h"
#include "model/notes_to_map.h"
#include "readers/xml_text.h"

namespace {

// The settings of an item: each is kept when the file gives it within its
// range; a value out of range is left out with a warning, so the writer's
// default stands in.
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

// An item of the map as its children are read: the last INote and Name
// given count.
struct Item {
  int line = 0;
  bool numbered = false;  // the last INote is a note number
  int note = 0;
  std::string_view name;  // a view of the input, or of nameBuffer
  std::string nameBuffer;
  NoteSettings settings;
};

// One child of an item: <int name="INote" value="36"/>, <string
// name="Name" value="..."/>, a setting; the rest is not kept.
void ReadItemChild(const XmlReader& xml, Item& item, DrumMapInput& map) {
  const std::string_view* childName = xml.Attribute("name");
  if (childName == nullptr) return;
  if (xml.Name() == "string") {
    if (*childName != "Name") return;
    const std::string_view* value = xml.Attribute("value");
    if (value == nullptr || xml.InInput(*value)) {
      item.name = value != nullptr ? *value : std::string_view();
    } else {
      item.nameBuffer.assign(*value);
      item.name = item.nameBuffer;
    }
    return;
  }
  if (xml.Name() != "int") return;
  if (*childName == "INote") {
    const std::string_view* value = xml.Attribute("value");
    item.numbered = value != nullptr && ParseNoteNumber(TrimBlanks(*value), item.note);
    return;
  }
  for (const SettingField& setting : kSettings) {
    if (*childName != setting.name) continue;
    const std::string_view* text = xml.Attribute("value");
    int value;
    if (text == nullptr) break;
    if (!ParseBoundedInt(*text, setting.low, setting.high, value)) {
      if (++map.droppedSettings <= kWarningsOfAKind)
        map.warnings.push_back("XML line " + std::to_string(xml.Line()) + ": " + setting.name + " " +
                               std::string(TrimBlanks(*text)).substr(0, 20) + " is not " +
                               std::to_string(setting.low) + "-" + std::to_string(setting.high) +
                               " and is left out");
    } else if (setting.field == nullptr) {
      item.settings.mute = value != 0;
    } else {
      item.settings.*setting.field = value;
    }
    break;
  }
}

}  // namespace

bool ReadXmlDrumMap(std::string_view bytes, const ReadOptions&, DrumMapInput& map, std::string& reason) {
  map = DrumMapInput();
  map.prefix = NotePrefix::kBracketed;
  XmlReader xml(bytes, XmlText::kBytes);
  // Below <DrumMap>: the first <string name="Name">, each <list
  // name="Map"> and the first <list name="Order">, whose notes and warning
  // are kept aside: the map's warnings come first, whatever the order of
  // the lists.
  enum class List { kOther, kMap, kOrder } list = List::kOther;
  bool nameSeen = false, orderSeen = false, orderBroken = false;
  std::vector<int> order;
  std::string orderWarning;
  Item item;
  bool inItem = false;
  for (XmlReader::Event event; (event = xml.Next()) != XmlReader::kDone;) {
    if (event == XmlReader::kError) {
      reason = xml.Reason();
      return false;
    }
    const int depth = xml.Depth();
    if (event == XmlReader::kEnd) {
      if (depth == 2) {
        list = List::kOther;
      } else if (depth == 3 && inItem) {
        inItem = false;
        if (!item.numbered)
          return RefuseAfterReading(
              xml,
              "XML line " + std::to_string(item.line) + ": an item whose INote is not a note number 0-127",
              reason);
        // A display note equal to the note is the map's default, as if
        // unset: the MuseScore drumset writes a set one on that note's own
        // line.
        if (item.settings.displayNote == item.note) item.settings.displayNote.reset();
        AddXmlNote(map, xml, {item.note, {}, item.settings, std::nullopt}, item.name);
      }
      continue;
    }
    if (depth == 1) {
      if (xml.Name() != "DrumMap")
        return RefuseAfterReading(xml, WrongRootReason(xml.Name(), "DrumMap"), reason);
    } else if (depth == 2) {
      const std::string_view* name = xml.Attribute("name");
      if (name == nullptr) continue;
      if (xml.Name() == "string" && *name == "Name" && !nameSeen) {
        nameSeen = true;
        if (const std::string_view* value = xml.Attribute("value"))
          map.mapName = KeepXmlText(map, xml, *value);
      } else if (xml.Name() == "list" && *name == "Map") {
        list = List::kMap;
      } else if (xml.Name() == "list" && *name == "Order" && !orderSeen) {
        orderSeen = true;
        list = List::kOrder;
      }
    } else if (depth == 3 && list == List::kMap && xml.Name() == "item") {
      item.line = xml.Line();
      item.numbered = false;
      item.name = std::string_view();
      item.settings = NoteSettings();
      inItem = true;
    } else if (depth == 3 && list == List::kOrder && xml.Name() == "item" && !orderBroken) {
      int note;
      const std::string_view* value = xml.Attribute("value");
      if (value == nullptr || !ParseNoteNumber(TrimBlanks(*value), note)) {
        orderWarning = "XML line " + std::to_string(xml.Line()) +
                       ": the Order list names a note that is not 0-127; the order is not kept";
        order.clear();
        orderBroken = true;
      } else {
        order.push_back(note);
      }
    } else if (depth == 4 && inItem) {
      ReadItemChild(xml, item, map);
    }
  }
  if (map.droppedSettings > kWarningsOfAKind)
    map.warnings.push_back("... and " + std::to_string(map.droppedSettings - kWarningsOfAKind) +
                           " more settings out of range");
  if (!orderWarning.empty()) map.warnings.push_back(std::move(orderWarning));
  map.order = std::move(order);
  if (!map.order.empty()) map.orderStyle = OrderStyle::kXml;
  return true;
}
