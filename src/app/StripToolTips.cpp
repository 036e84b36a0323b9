// The strip's tooltips: what the part under the mouse is, and what a left and a right press
// there do, in the session's language.
#include <iterator>

#include "app/PaletteStrip.h"
#include "palette/StripHit.h"
#include "resources/Texts.h"

namespace pelluma {
namespace {

// By StripPart, in its order; the canvas has no text.
constexpr TextId PartTexts[] = {TextId::TipEmptyPlace, TextId::TipMixtureSwatch, TextId::TipMixtureBar,
                                TextId::TipWaterPanel, TextId::TipJoinedMark,    TextId::TipWaterLevel,
                                TextId::TipTubeSwatch, TextId::TipTube,          TextId::TipLevelBar,
                                TextId::TipSizeBar,    TextId::TipEmptyPlace};
static_assert(std::size(PartTexts) == std::size_t(StripPart::EmptyPlace) + 1);

// By TubeStep: Add, Replace, Refuse.
constexpr TextId RightPressTexts[] = {TextId::RightAddsTube, TextId::RightReplacesTube, TextId::RightTakesBack};

}  // namespace

std::string PaletteStrip::ToolTipAt(int x, int y) const {
  const StripHit hit = HitStrip(Layout, TubeCount, JoinMode, x, y);
  if (hit.part == StripPart::None) return {};
  const TubeStep step = RightPressTubeStep(hit.column, TubeCount, TubeLimit);
  return Text(PartTexts[std::size_t(hit.part)], {Text(RightPressTexts[std::size_t(step)])});
}

}  // namespace pelluma
