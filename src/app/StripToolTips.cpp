// The strip's tooltips: what the part under the mouse is, and what a left and a right press
// there do, in the session's language.
#include "app/ScribbleWindow.h"
#include "palette/StripHit.h"
#include "resources/Texts.h"

namespace pelluma {
namespace {

TextId PartText(StripPart part) {
  switch (part) {
    case StripPart::MixtureSwatch:
      return TextId::TipMixtureSwatch;
    case StripPart::MixtureBar:
      return TextId::TipMixtureBar;
    case StripPart::WaterPanel:
      return TextId::TipWaterPanel;
    case StripPart::JoinedMark:
      return TextId::TipJoinedMark;
    case StripPart::WaterLevel:
      return TextId::TipWaterLevel;
    case StripPart::TubeSwatch:
      return TextId::TipTubeSwatch;
    case StripPart::Tube:
      return TextId::TipTube;
    case StripPart::LevelBar:
      return TextId::TipLevelBar;
    case StripPart::SizeBar:
      return TextId::TipSizeBar;
    case StripPart::EmptyPlace:
    case StripPart::None:
      break;
  }
  return TextId::TipEmptyPlace;
}

TextId RightPressText(TubeStep step) {
  switch (step) {
    case TubeStep::Add:
      return TextId::RightAddsTube;
    case TubeStep::Replace:
      return TextId::RightReplacesTube;
    case TubeStep::Refuse:
      break;
  }
  return TextId::RightTakesBack;
}

}  // namespace

std::string ScribbleWindow::ToolTipAt(int x, int y) const {
  const StripHit hit = HitStrip(Layout, TubeCount, JoinMode, x, y);
  if (hit.part == StripPart::None) return {};
  const std::string_view right = Text(RightPressText(RightPressTubeStep(hit.column, TubeCount, TubeLimit)));
  return Text(PartText(hit.part), {right});
}

}  // namespace pelluma
