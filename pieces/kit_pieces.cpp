#include "pieces/kit_pieces.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <vector>

#include "pieces/kit_piece_words.h"

namespace {

constexpr const char* kPieceWords[] = {
    "unknown",   "kick",    "snare",       "hi-hat",     "tom",     "crash",      "ride",
    "china",     "splash",  "stack",       "cymbal",     "cowbell", "tambourine", "clap",
    "shaker",    "bongo",   "conga",       "timbale",    "agogo",   "cabasa",     "maracas",
    "whistle",   "guiro",   "claves",      "wood block", "cuica",   "triangle",   "vibraslap",
    "castanets", "surdo",   "jingle bell", "bell tree",  "sticks",  "click",      "metronome bell",
    "slap",      "scratch", "percussion",  "silence",
};
static_assert(sizeof kPieceWords / sizeof kPieceWords[0] == static_cast<std::size_t>(KitPiece::kSilence) + 1,
              "one word for each piece");

constexpr const char* kArticulationWords[] = {
    "",     "rimshot", "side stick", "rim only", "flam",  "roll",        "ghost", "snares off",
    "edge", "closed",  "half-open",  "open",     "pedal", "foot splash", "bow",   "bell",
    "edge", "mute",    "open",       "slap",     "short", "long",        "push",  "pull",
};
static_assert(sizeof kArticulationWords / sizeof kArticulationWords[0] ==
                  static_cast<std::size_t>(Articulation::kPull) + 1,
              "one word for each articulation");

bool IsCymbal(KitPiece piece) { return piece >= KitPiece::kCrash && piece <= KitPiece::kCymbal; }
bool IsPercussion(KitPiece piece) { return piece >= KitPiece::kCowbell && piece <= KitPiece::kPercussion; }

// Which piece a name holding several pieces' words plays: a hi-hat's splash
// is its foot splash, a ride's crash its edge, a kick's stick click a kick.
constexpr KitPiece kPriority[] = {KitPiece::kHiHat, KitPiece::kRide,  KitPiece::kChina,  KitPiece::kSplash,
                                  KitPiece::kStack, KitPiece::kCrash, KitPiece::kCymbal, KitPiece::kKick,
                                  KitPiece::kSnare, KitPiece::kTom};

int Priority(KitPiece piece) {
  for (std::size_t i = 0; i < sizeof kPriority / sizeof kPriority[0]; ++i)
    if (kPriority[i] == piece) return static_cast<int>(i);
  return static_cast<int>(sizeof kPriority / sizeof kPriority[0]) + static_cast<int>(piece);
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// The name without a note name in front: "[C1]Kick", "C1 Kick", "C#1-Kick".
std::string WithoutNotePrefix(const std::string& name) {
  std::size_t i = 0;
  const bool bracket = i < name.size() && name[i] == '[';
  if (bracket) ++i;
  if (i >= name.size() || !((name[i] >= 'A' && name[i] <= 'G') || (name[i] >= 'a' && name[i] <= 'g')))
    return name;
  ++i;
  if (i < name.size() && (name[i] == '#' || name[i] == 'b')) ++i;
  if (i < name.size() && name[i] == '-') ++i;
  if (i >= name.size() || !IsDigit(name[i])) return name;
  while (i < name.size() && IsDigit(name[i])) ++i;
  if (bracket) {
    if (i >= name.size() || name[i] != ']') return name;
    return name.substr(i + 1);
  }
  // A bare note name ends at a blank, '-', '_', ':' or '.' or at a capital.
  if (i < name.size() && (name[i] == ' ' || name[i] == '-' || name[i] == '_' || name[i] == ':' ||
                          name[i] == '.' || IsUpper(name[i])))
    return name.substr(i);
  return name;
}

// The name's words, lower case: split at anything but letters and digits,
// at a change of case and between letters and digits. Bytes of UTF-8
// letters stay in their word; dashes, arrows and signs (E2 ..) split.
std::vector<std::string> Words(const std::string& utf8) {
  const std::string name = WithoutNotePrefix(utf8);
  std::vector<std::string> words;
  std::string word;
  auto end = [&] {
    if (word.empty()) return;
    // "CrashAalias", "FloorTalias": the repeat is a word of its own.
    if (word.size() > 5 && word.compare(word.size() - 5, 5, "alias") == 0) {
      words.push_back(word.substr(0, word.size() - 5));
      words.push_back("alias");
    } else {
      words.push_back(word);
    }
    word.clear();
  };
  char previous = ' ';
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte == 0xE2) {  // general punctuation, arrows, mathematical signs
      end();
      i += 2;
      previous = ' ';
      continue;
    }
    if (byte >= 0x80) {
      word += c;
      previous = 'a';
      continue;
    }
    if (!IsAsciiLetter(c) && !IsDigit(c)) {
      end();
      previous = ' ';
      continue;
    }
    const char next = i + 1 < name.size() ? name[i + 1] : ' ';
    if ((IsDigit(c) && IsAsciiLetter(previous)) || (IsAsciiLetter(c) && IsDigit(previous)) ||
        (IsUpper(c) && IsLower(previous)) || (IsUpper(c) && IsUpper(previous) && IsLower(next)))
      end();
    word += IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
    previous = c;
  }
  end();
  return words;
}

// The longest row that matches the words from `start`; its length in words.
const KitWord* Match(const std::vector<std::string>& words, std::size_t start, std::size_t& length) {
  const KitWord* best = nullptr;
  length = 0;
  for (std::size_t r = 0; r < kKitWordCount; ++r) {
    const char* text = kKitWords[r].words;
    std::size_t count = 0;
    std::size_t at = start;
    bool matches = true;
    while (*text != '\0') {
      const char* space = text;
      while (*space != '\0' && *space != ' ') ++space;
      const std::size_t size = static_cast<std::size_t>(space - text);
      if (at >= words.size() || words[at].size() != size || words[at].compare(0, size, text, size) != 0) {
        matches = false;
        break;
      }
      ++count;
      ++at;
      text = *space == ' ' ? space + 1 : space;
    }
    if (matches && count > length) {
      best = &kKitWords[r];
      length = count;
    }
  }
  return best;
}

// What a name says, before the map places it among the others.
struct Reading {
  NotePiece piece;
  Place height = Place::kNone;  // a tom's height
  Place stand = Place::kNone;   // a tom's stand: rack or floor
  int explicitNumber = 0;       // the number the name gives its piece
  std::string key;              // the words that tell one cymbal from another
  int ownWords = 0;
};

Articulation DrumStroke(KitPiece piece, const std::vector<Stroke>& strokes) {
  for (const Stroke stroke : strokes) {
    switch (stroke) {
      case Stroke::kRimshot:
        return Articulation::kRimshot;
      case Stroke::kRim:
        return Articulation::kRimOnly;
      case Stroke::kFlam:
        return Articulation::kFlam;
      case Stroke::kRoll:
        return Articulation::kRoll;
      case Stroke::kSideStick:
        if (piece == KitPiece::kSnare) return Articulation::kSideStick;
        break;
      case Stroke::kGhost:
        if (piece == KitPiece::kSnare) return Articulation::kGhost;
        break;
      case Stroke::kSnaresOff:
        if (piece == KitPiece::kSnare) return Articulation::kSnaresOff;
        break;
      case Stroke::kEdge:
        if (piece == KitPiece::kSnare) return Articulation::kEdgeHit;
        break;
      default:
        break;
    }
  }
  return Articulation::kPlain;
}

Articulation HiHatStroke(const std::vector<Stroke>& strokes) {
  auto has = [&](Stroke s) { return std::find(strokes.begin(), strokes.end(), s) != strokes.end(); };
  const bool open = has(Stroke::kOpen) || has(Stroke::kHalfOpen);
  if (has(Stroke::kFootSplash) || (has(Stroke::kPedal) && open)) return Articulation::kFootSplash;
  if (has(Stroke::kPedal)) return Articulation::kPedal;
  if (has(Stroke::kHalfOpen)) return Articulation::kHalfOpen;
  if (has(Stroke::kOpen)) return Articulation::kOpen;
  return Articulation::kClosed;
}

Articulation CymbalStroke(KitPiece piece, const std::vector<Stroke>& strokes, bool& choke) {
  Articulation found = piece == KitPiece::kRide ? Articulation::kBow : Articulation::kPlain;
  bool placed = false;
  for (const Stroke stroke : strokes) {
    if (stroke == Stroke::kChoke || stroke == Stroke::kMute) choke = true;
    if (placed) continue;
    if (stroke == Stroke::kBow) found = Articulation::kBow, placed = true;
    if (stroke == Stroke::kBell) found = Articulation::kBell, placed = true;
    if (piece == KitPiece::kRide && (stroke == Stroke::kEdge || stroke == Stroke::kRim))
      found = Articulation::kEdge, placed = true;
    if (piece != KitPiece::kRide && (stroke == Stroke::kEdge || stroke == Stroke::kRim)) placed = true;
  }
  return found;
}

Articulation PercussionStroke(const std::vector<Stroke>& strokes) {
  for (const Stroke stroke : strokes) {
    switch (stroke) {
      case Stroke::kMute:
      case Stroke::kClosed:
      case Stroke::kChoke:
        return Articulation::kMute;
      case Stroke::kOpen:
        return Articulation::kOpenTone;
      case Stroke::kSlap:
        return Articulation::kSlapTone;
      case Stroke::kShort:
        return Articulation::kShort;
      case Stroke::kLong:
        return Articulation::kLong;
      case Stroke::kPush:
        return Articulation::kPush;
      case Stroke::kPull:
        return Articulation::kPull;
      default:
        break;
    }
  }
  return Articulation::kPlain;
}

Reading Read(const std::string& utf8Name) {
  const std::vector<std::string> words = Words(utf8Name);
  struct Item {
    const KitWord* row;  // null: a number, a letter or a word of no row
    std::size_t word;
  };
  std::vector<Item> items;
  KitPiece strong = KitPiece::kUnknown, weak = KitPiece::kUnknown;
  for (std::size_t i = 0; i < words.size();) {
    std::size_t length = 0;
    const KitWord* row = Match(words, i, length);
    items.push_back({row, i});
    if (row != nullptr && row->role == WordRole::kNoPiece) return {};
    if (row != nullptr && (row->role == WordRole::kPiece || row->role == WordRole::kSecond) &&
        (strong == KitPiece::kUnknown || Priority(row->piece) < Priority(strong)))
      strong = row->piece;
    if (row != nullptr && row->role == WordRole::kWeakPiece &&
        (weak == KitPiece::kUnknown || Priority(row->piece) < Priority(weak)))
      weak = row->piece;
    i += length > 0 ? length : 1;
  }
  Reading reading;
  const KitPiece piece = strong != KitPiece::kUnknown ? strong : weak;
  if (piece == KitPiece::kUnknown) return reading;
  reading.piece.piece = piece;

  std::vector<Stroke> strokes;
  enum class Anchor { kNone, kPiece, kOpen, kOther } anchor = Anchor::kNone;
  auto addKey = [&](const std::string& word) { reading.key += (reading.key.empty() ? "" : " ") + word; };
  for (const Item& item : items) {
    const std::string& word = words[item.word];
    const KitWord* row = item.row;
    if (row == nullptr) {
      if (IsDigit(word[0])) {
        const int value = word.size() > 3 ? 1000 : std::stoi(word);
        if (value >= 1 && value <= 9) {
          if (anchor == Anchor::kPiece && reading.explicitNumber == 0) reading.explicitNumber = value;
          if (anchor == Anchor::kOpen && reading.piece.degree == 0) reading.piece.degree = value;
        } else {
          ++reading.ownWords;
          addKey(word);
        }
        anchor = Anchor::kOther;
        continue;
      }
      if (word.size() == 1) {
        const char letter = word[0];
        if (anchor == Anchor::kOpen && letter >= 'a' && letter <= 'e' && reading.piece.degree == 0) {
          reading.piece.degree = letter - 'a' + 1;
        } else if (anchor == Anchor::kPiece && IsCymbal(piece) && (letter == 'a' || letter == 'b') &&
                   reading.explicitNumber == 0) {
          reading.explicitNumber = letter - 'a' + 1;
        } else if ((letter == 'h' || letter == 'm' || letter == 'l') &&
                   (piece == KitPiece::kTom || IsPercussion(piece) || IsCymbal(piece))) {
          const Place place = letter == 'h' ? Place::kHigh : letter == 'm' ? Place::kMid : Place::kLow;
          if (piece == KitPiece::kTom) reading.height = place;
          if (IsPercussion(piece))
            reading.piece.pitch = letter == 'h' ? Pitch::kHigh : letter == 'm' ? Pitch::kMid : Pitch::kLow;
          addKey(word);
        } else if ((letter == 'r' || letter == 'c') && IsCymbal(piece)) {
          addKey(word);
        } else {
          ++reading.ownWords;
          addKey(word);
        }
        anchor = Anchor::kOther;
        continue;
      }
      ++reading.ownWords;
      addKey(word);
      continue;
    }
    switch (row->role) {
      case WordRole::kPiece:
      case WordRole::kWeakPiece:
      case WordRole::kSecond:
        if (row->piece == piece) {
          if (row->stroke != Stroke::kNone) strokes.push_back(row->stroke);
          if (row->place == Place::kRack || row->place == Place::kFloor) reading.stand = row->place;
          if (row->place != Place::kNone && row->place != Place::kRack && row->place != Place::kFloor)
            reading.height = row->place;
          if (IsPercussion(piece) && row->place != Place::kNone)
            reading.piece.pitch = row->place == Place::kHigh  ? Pitch::kHigh
                                  : row->place == Place::kMid ? Pitch::kMid
                                                              : Pitch::kLow;
          if (row->role == WordRole::kSecond) {
            reading.explicitNumber = 2;
            if (IsCymbal(piece)) addKey(word);
          }
          anchor = Anchor::kPiece;
        } else {
          // Another piece's word says how this one is struck.
          if (row->piece == KitPiece::kCrash && piece == KitPiece::kRide) strokes.push_back(Stroke::kEdge);
          if (row->piece == KitPiece::kSplash && piece == KitPiece::kHiHat)
            strokes.push_back(Stroke::kFootSplash);
          if (row->piece == KitPiece::kSlap) strokes.push_back(Stroke::kSlap);
          if (row->stroke != Stroke::kNone) strokes.push_back(row->stroke);
          anchor = Anchor::kOther;
        }
        break;
      case WordRole::kStroke:
        strokes.push_back(row->stroke);
        anchor = row->stroke == Stroke::kOpen ? Anchor::kOpen : Anchor::kOther;
        break;
      case WordRole::kPlace:
        if (row->place == Place::kRack || row->place == Place::kFloor)
          reading.stand = row->place;
        else if (row->place != Place::kLeft && row->place != Place::kRight && row->place != Place::kCentre)
          reading.height = row->place;
        if (IsPercussion(piece)) {
          if (row->place == Place::kHigh || row->place == Place::kHighMid) reading.piece.pitch = Pitch::kHigh;
          if (row->place == Place::kMid) reading.piece.pitch = Pitch::kMid;
          if (row->place == Place::kLow || row->place == Place::kLowMid) reading.piece.pitch = Pitch::kLow;
        }
        addKey(row->words);
        break;
      case WordRole::kAlternative:
        reading.piece.alternative = true;
        break;
      case WordRole::kKnown:
      case WordRole::kNoPiece:
        break;
    }
  }

  NotePiece& out = reading.piece;
  if (piece == KitPiece::kKick) {
    out.articulation = Articulation::kPlain;
  } else if (piece == KitPiece::kSnare || piece == KitPiece::kTom) {
    out.articulation = DrumStroke(piece, strokes);
  } else if (piece == KitPiece::kHiHat) {
    out.articulation = HiHatStroke(strokes);
    // A hi-hat's stop is a sound of its own, never a closed hat's stroke.
    out.choke = std::find(strokes.begin(), strokes.end(), Stroke::kChoke) != strokes.end();
    if (out.articulation != Articulation::kOpen) out.degree = 0;
  } else if (IsCymbal(piece)) {
    out.articulation = CymbalStroke(piece, strokes, out.choke);
  } else if (piece != KitPiece::kSilence) {
    out.articulation = PercussionStroke(strokes);
  }
  if (out.articulation != Articulation::kOpen) out.degree = 0;
  if (piece != KitPiece::kTom) {
    reading.height = Place::kNone;
    reading.stand = Place::kNone;
  }
  if (!IsCymbal(piece)) reading.key.clear();
  // A first kick, snare or hi-hat is the one of the map.
  out.number = reading.explicitNumber;
  if (piece != KitPiece::kTom && !IsCymbal(piece) && out.number == 1) out.number = 0;
  return reading;
}

// A tom's height from its words (1 the highest, floor toms below rack
// toms), 0 where the words give none.
int TomRank(const Reading& reading) {
  int height = 0;
  switch (reading.height) {
    case Place::kHigh:
      height = 1;
      break;
    case Place::kHighMid:
      height = 2;
      break;
    case Place::kMid:
      height = 3;
      break;
    case Place::kLowMid:
      height = 4;
      break;
    case Place::kLow:
      height = 5;
      break;
    default:
      break;
  }
  if (reading.stand == Place::kFloor) return 10 + (height == 0 ? 3 : height);
  if (reading.stand == Place::kRack) return height == 0 ? 3 : height;
  return height;
}

// The note that stands for a group of notes: the mean of those that are
// no repeat, else of all.
double Middle(const std::vector<int>& notes, const std::array<Reading, kNoteCount>& readings) {
  double sum = 0;
  int count = 0;
  for (const int note : notes)
    if (!readings[static_cast<std::size_t>(note)].piece.alternative) sum += note, ++count;
  if (count == 0)
    for (const int note : notes) sum += note, ++count;
  return count == 0 ? 0 : sum / count;
}

void PlaceToms(std::array<Reading, kNoteCount>& readings) {
  struct Drum {
    int rank;
    int number;
    std::vector<int> notes;
    double middle = 0;
  };
  std::vector<Drum> drums;
  for (int note = 0; note < kNoteCount; ++note) {
    const Reading& reading = readings[static_cast<std::size_t>(note)];
    if (reading.piece.piece != KitPiece::kTom) continue;
    const int rank = TomRank(reading);
    auto same = [&](const Drum& d) { return d.rank == rank && d.number == reading.explicitNumber; };
    auto found = std::find_if(drums.begin(), drums.end(), same);
    if (found == drums.end()) {
      drums.push_back({rank, reading.explicitNumber, {}});
      found = drums.end() - 1;
    }
    found->notes.push_back(note);
  }
  if (drums.empty()) return;
  for (Drum& drum : drums) drum.middle = Middle(drum.notes, readings);
  // Do the map's notes rise with the toms' height? Drums that the words
  // place say so; without them, as in General MIDI, they do.
  int rising = 0, falling = 0;
  for (const Drum& a : drums)
    for (const Drum& b : drums)
      if (a.rank > 0 && b.rank > 0 && a.rank < b.rank && a.middle != b.middle)
        ++(a.middle > b.middle ? rising : falling);
  const double direction = falling > rising ? -1 : 1;
  std::stable_sort(drums.begin(), drums.end(), [&](const Drum& a, const Drum& b) {
    if (a.middle != b.middle) return direction * a.middle > direction * b.middle;
    if (a.rank != b.rank) return a.rank < b.rank;
    return a.number < b.number;
  });
  const int count = static_cast<int>(drums.size());
  for (int place = 0; place < count; ++place)
    for (const int note : drums[static_cast<std::size_t>(place)].notes) {
      readings[static_cast<std::size_t>(note)].piece.number = place + 1;
      readings[static_cast<std::size_t>(note)].piece.count = count;
    }
}

void NumberCymbals(std::array<Reading, kNoteCount>& readings, KitPiece piece) {
  struct Cymbal {
    std::string key;
    int number;
    std::vector<int> notes;
  };
  std::vector<Cymbal> cymbals;
  for (int note = 0; note < kNoteCount; ++note) {
    const Reading& reading = readings[static_cast<std::size_t>(note)];
    if (reading.piece.piece != piece) continue;
    const std::string key =
        reading.explicitNumber > 0 ? "#" + std::to_string(reading.explicitNumber) : reading.key;
    auto found = std::find_if(cymbals.begin(), cymbals.end(), [&](const Cymbal& c) { return c.key == key; });
    if (found == cymbals.end()) {
      cymbals.push_back({key, reading.explicitNumber, {}});
      found = cymbals.end() - 1;
    }
    found->notes.push_back(note);
  }
  if (cymbals.empty()) return;
  // A cymbal named without a number or side words is the first one: "Ride
  // Bell" beside "Ride Cymbal 1".
  auto first = std::find_if(cymbals.begin(), cymbals.end(), [](const Cymbal& c) { return c.number == 1; });
  auto plain = std::find_if(cymbals.begin(), cymbals.end(), [](const Cymbal& c) { return c.key.empty(); });
  if (first != cymbals.end() && plain != cymbals.end()) {
    first->notes.insert(first->notes.end(), plain->notes.begin(), plain->notes.end());
    cymbals.erase(plain);
  }
  // The others take the numbers left, in note order.
  std::vector<Cymbal*> unnumbered;
  std::vector<int> used;
  for (Cymbal& cymbal : cymbals)
    if (cymbal.number == 0)
      unnumbered.push_back(&cymbal);
    else
      used.push_back(cymbal.number);
  std::stable_sort(unnumbered.begin(), unnumbered.end(), [&](const Cymbal* a, const Cymbal* b) {
    return Middle(a->notes, readings) < Middle(b->notes, readings);
  });
  int next = 1;
  for (Cymbal* cymbal : unnumbered) {
    while (std::find(used.begin(), used.end(), next) != used.end()) ++next;
    cymbal->number = next;
    used.push_back(next);
  }
  const int count = static_cast<int>(cymbals.size());
  for (const Cymbal& cymbal : cymbals)
    for (const int note : cymbal.notes) {
      readings[static_cast<std::size_t>(note)].piece.number = cymbal.number;
      readings[static_cast<std::size_t>(note)].piece.count = count;
    }
}

}  // namespace

bool operator==(const NotePiece& a, const NotePiece& b) {
  return a.piece == b.piece && a.articulation == b.articulation && a.pitch == b.pitch &&
         a.degree == b.degree && a.number == b.number && a.count == b.count && a.choke == b.choke &&
         a.alternative == b.alternative;
}

const char* PieceWord(KitPiece piece) { return kPieceWords[static_cast<std::size_t>(piece)]; }

const char* ArticulationWord(Articulation articulation) {
  return kArticulationWords[static_cast<std::size_t>(articulation)];
}

NotePiece PieceOfName(const std::string& utf8Name) { return Read(utf8Name).piece; }

int OwnWords(const std::string& utf8Name) { return Read(utf8Name).ownWords; }

std::array<NotePiece, kNoteCount> PiecesOfMap(const DrumMap& map) {
  std::array<Reading, kNoteCount> readings;
  bool crash = false;
  for (std::size_t note = 0; note < readings.size(); ++note) {
    if (!IsNamed(map.notes[note])) continue;
    readings[note] = Read(map.namesToUtf8(map.notes[note].name));
    crash = crash || readings[note].piece.piece == KitPiece::kCrash;
  }
  // A map that names its cymbals only by number ("Cymbal 1" ... "Cymbal 6")
  // and names no crash has them as its crashes.
  if (!crash)
    for (Reading& reading : readings)
      if (reading.piece.piece == KitPiece::kCymbal) reading.piece.piece = KitPiece::kCrash;
  PlaceToms(readings);
  for (const KitPiece piece : {KitPiece::kCrash, KitPiece::kRide, KitPiece::kChina, KitPiece::kSplash,
                               KitPiece::kStack, KitPiece::kCymbal})
    NumberCymbals(readings, piece);
  // The other pieces: how many of each the map numbers.
  std::map<KitPiece, std::vector<int>> numbers;
  for (const Reading& reading : readings) {
    const KitPiece piece = reading.piece.piece;
    if (piece == KitPiece::kUnknown || piece == KitPiece::kTom || IsCymbal(piece)) continue;
    std::vector<int>& seen = numbers[piece];
    if (std::find(seen.begin(), seen.end(), reading.piece.number) == seen.end())
      seen.push_back(reading.piece.number);
  }
  std::array<NotePiece, kNoteCount> pieces;
  for (std::size_t note = 0; note < pieces.size(); ++note) {
    pieces[note] = readings[note].piece;
    const auto found = numbers.find(pieces[note].piece);
    if (found != numbers.end()) pieces[note].count = static_cast<int>(found->second.size());
  }
  return pieces;
}

std::string DescribePiece(const NotePiece& piece) {
  std::string text = PieceWord(piece.piece);
  if (piece.piece == KitPiece::kUnknown) return text;
  if (piece.number > 0) {
    text += ' ' + std::to_string(piece.number);
    if (piece.piece == KitPiece::kTom && piece.count > 0) text += " of " + std::to_string(piece.count);
  }
  if (piece.pitch == Pitch::kHigh) text += ", high";
  if (piece.pitch == Pitch::kMid) text += ", mid";
  if (piece.pitch == Pitch::kLow) text += ", low";
  if (piece.articulation != Articulation::kPlain) {
    text += ", ";
    text += ArticulationWord(piece.articulation);
    if (piece.articulation == Articulation::kOpen && piece.degree > 0)
      text += ' ' + std::to_string(piece.degree);
  }
  if (piece.choke) text += ", choke";
  return text;
}
