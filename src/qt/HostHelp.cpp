// The Help menu: the guide to painting and the About box.
#include "qt/QtHost.h"

namespace pelluma {

void QtHost::ShowGuide() {}
void QtHost::ShowAbout() {}

}  // namespace pelluma
