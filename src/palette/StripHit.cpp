#include "palette/StripHit.h"

#include "palette/PaintSlot.h"

namespace pelluma {
namespace {

// In a full box every tube from this one on can take the mixture, the watery basic tubes too;
// the eight opaque basic tubes before it stay.
constexpr int FirstTubeReplacedInAFullBox = 10;

}  // namespace

StripHit HitStrip(const StripLayout& layout, int tubeCount, bool joinMode, int mouseX, int mouseY) {
  const int y = mouseY + 1;  // the painting position's row, as the presses use it
  const int T = layout.StripTop;
  const int col = HitColumn(mouseX);
  if (y <= T) return {StripPart::None, col};
  if (col > tubeCount) return {StripPart::EmptyPlace, col};
  const bool swatchRow = y <= T + SwatchRowDepth;
  if (col == MixtureSlot) return {swatchRow ? StripPart::MixtureSwatch : StripPart::MixtureBar, col};
  if (col == WaterSlot) {
    if (!swatchRow) return {StripPart::WaterLevel, col};
    using M = JoinMarkBox;
    const bool onMark = mouseX >= M::Left && mouseX < M::Right && mouseY >= T + M::Top && mouseY < T + M::Bottom;
    return {joinMode && onMark ? StripPart::JoinedMark : StripPart::WaterPanel, col};
  }
  if (swatchRow) return {StripPart::TubeSwatch, col};
  if (y <= layout.LevelBase) return {StripPart::Tube, col};
  // The size bar is drawn in the first pixels of the next column, which still hit this one.
  return {mouseX >= ColumnLeft(col + 1) ? StripPart::SizeBar : StripPart::LevelBar, col};
}

TubeStep RightPressTubeStep(int col, int tubeCount, int tubeLimit) {
  if (tubeCount < tubeLimit) {
    if (col > tubeCount) return TubeStep::Add;
    return col <= LastBasicTube ? TubeStep::Refuse : TubeStep::Replace;
  }
  // A full box: columns beyond the scratch slot (only from positions outside the client area)
  // have no slot.
  return col >= FirstTubeReplacedInAFullBox && col <= tubeLimit + 1 ? TubeStep::Replace : TubeStep::Refuse;
}

}  // namespace pelluma
