// Writing a whole buffer to a file descriptor: write(2) may write less than asked or be
// interrupted by a signal, and both mean "go on".
#pragma once
#include <cstdint>
#include <span>

namespace pelluma {

// Writes every byte of `bytes` at the descriptor's position; 0, or the errno of the write that
// failed (EFBIG past a file size limit: the program ignores SIGXFSZ for this).
int WriteAll(int fd, std::span<const std::uint8_t> bytes);

}  // namespace pelluma
