// `pelluma-cli recover JOURNAL OUT.qfo`: the picture a recovery journal holds, as a picture file.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace pelluma {

// args are the words after "recover". Writes the picture of the journal's last finished step,
// its point buffer stored as a save stores it. Returns 0, 1 for a journal that holds no picture
// (damaged, empty, not a journal) or a write that fails, 2 for a wrong command line.
int RunRecoverCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pelluma
