// The page's store is IndexedDB behind the in-memory file system. emscripten's fsync would write
// the whole store into IndexedDB and hold the window until it is done, after every stroke the
// journal syncs; the page writes the store itself, a moment after each change (page.js), so a
// sync here only says that the file is in the in-memory file system.
mergeInto(LibraryManager.library, {
  fd_sync: function(fd) {
    return 0;
  },
});
