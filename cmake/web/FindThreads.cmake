# The web page runs on one thread (PELLUMA_SINGLE_THREAD): nothing to link.
if(NOT TARGET Threads::Threads)
  add_library(Threads::Threads INTERFACE IMPORTED)
endif()
set(Threads_FOUND TRUE)
