/*
 * Looks for an argument that starts with "--" and occurs again later, and words the complaint;
 * stopping the command is left to the caller.
 */
#include "cli/CommandArguments.h"

#include <algorithm>

namespace pelluma {

std::optional<std::string> RepeatedOption(const std::vector<std::string>& args) {
  // Whole arguments are compared, so "--a=1" and "--a=2" do not clash.
  for (auto it = args.begin(); it != args.end(); ++it)
    if (it->size() > 2 && it->starts_with("--") && std::find(std::next(it), args.end(), *it) != args.end()) return *it;
  return std::nullopt;
}

bool RefuseRepeatedOption(const std::vector<std::string>& args, std::string_view command, std::string_view usage,
                          std::ostream& err) {
  const auto twice = RepeatedOption(args);
  if (twice) err << "pelluma-cli " << command << ": the option " << *twice << " is given more than once\n" << usage;
  return twice.has_value();
}

}  // namespace pelluma
