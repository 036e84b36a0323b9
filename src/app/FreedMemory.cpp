#include "app/FreedMemory.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc's
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pelluma {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  // Every heap of the process, not only the main one, gives its free pages back.
  malloc_trim(0);
#endif
}

}  // namespace pelluma
