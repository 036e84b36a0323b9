// What a program that writes files sets up once, first thing in main.
#pragma once

namespace pelluma {

// A write past a file size limit (ulimit -f) would otherwise kill the program with SIGXFSZ
// mid-save; ignored, the write fails with EFBIG and the save reports it like any other failure.
void PrepareFileWriting();

}  // namespace pelluma
