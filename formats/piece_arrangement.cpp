#include "formats/piece_arrangement.h"

#include "codec/musescore_heads.h"
#include "pieces/kit_pieces.h"
#include "pieces/piece_colours.h"
#include "pieces/piece_layout.h"
#include "pieces/piece_order.h"

bool LaysOutByPiece(LayoutChoice asked, const FormatRow& input, const FormatRow& output) {
  const FormatHolds& read = input.holds;
  if (read.displayNote || read.headSymbol || read.voice) return false;
  if (asked == LayoutChoice::kFormatDefault) return output.format == DrumMapFormat::kMuseScoreDrumset;
  return asked == LayoutChoice::kOn;
}

DrumMap ArrangedByPiece(const DrumMap& map, const FormatRow& format, const WriteOptions& options) {
  const FormatHolds& holds = format.holds;
  const bool layout = options.layoutByPiece && (holds.displayNote || holds.headSymbol || holds.voice);
  const bool order = options.orderByPiece && holds.order;
  const bool colour = options.colourByPiece && holds.colour;
  DrumMap arranged = map;
  if (!layout && !order && !colour) return arranged;
  const std::array<NotePiece, kNoteCount> pieces = PiecesOfMap(map);
  if (layout) {
    LayOutByPiece(arranged, pieces);
    // A drum with no line of its own is on MuseScore's default line: one
    // laid out there needs no display note, which would read back as none
    // and be told as a loss.
    if (format.format == DrumMapFormat::kMuseScoreDrumset)
      for (std::size_t note = 0; note < arranged.notes.size(); ++note) {
        std::optional<int>& display = arranged.notes[note].settings.displayNote;
        if (!map.notes[note].settings.displayNote && display == NoteOnMuseScoreLine(kMuseScoreDefaultLine))
          display.reset();
      }
  }
  if (order) arranged.order = KitOrder(map, pieces);
  if (colour) ColourByPiece(arranged, pieces);
  return arranged;
}
