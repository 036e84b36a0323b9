/*
 * Changes one signal's handling for the whole process.
 */
#include "files/ProcessSetup.h"

#include <signal.h>

namespace pelluma {

void PrepareFileWriting() { ::signal(SIGXFSZ, SIG_IGN); }

}  // namespace pelluma
