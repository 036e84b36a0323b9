// Memory a dropped picture leaves behind, handed back to the system.
#pragma once

namespace pelluma {

// A picture's records are thousands of blocks of a few kilobytes, allocated on the thread that
// read the file. Freed, they stay with the process in that thread's heap, which the next read on
// another thread does not reuse: a window that opened a big picture would hold its memory for as
// long as it stays open. Called once the old picture, its undo history and its checkpoints are
// gone; it costs a few milliseconds after a big picture and nothing where the C library keeps no
// such heaps.
void ReturnFreedMemory();

}  // namespace pelluma
