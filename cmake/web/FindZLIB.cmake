# The web page's zlib: only the checksum the journal frames carry, from src/web/shim.
if(NOT TARGET ZLIB::ZLIB)
  add_library(ZLIB::ZLIB INTERFACE IMPORTED)
  set_target_properties(ZLIB::ZLIB PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${PROJECT_SOURCE_DIR}/src/web/shim"
                                              INTERFACE_LINK_LIBRARIES pelluma_web_crc32)
endif()
set(ZLIB_FOUND TRUE)
