// The File menu's recent pictures.
#include "qt/QtHost.h"

namespace pelluma {

void QtHost::FillRecentMenu() {}

}  // namespace pelluma
