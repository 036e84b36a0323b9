/*
 * Turns a file's mode bits and loose reason texts into wording that messages can use directly.
 */
#include "files/FileReason.h"

#include <sys/stat.h>

namespace pelluma {

std::string KindOfFile(unsigned mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "a special file";
}

// The empty test must come first, since back() on an empty string is undefined; empty text becomes
// ".".
std::string AsSentence(std::string text) {
  if (text.empty() || (text.back() != '.' && text.back() != '!' && text.back() != '?')) text += '.';
  return text;
}

}  // namespace pelluma
