// `pelluma-cli info PICTURE.qfo`: checks a picture file and describes what it holds.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace pelluma {

// args are the words after "info". Returns the exit status: 0 for a picture the program
// would open, 1 for a file it would refuse, 2 for a wrong command line.
int RunInfoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pelluma
