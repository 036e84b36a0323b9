#include "cli/RenderCommand.h"

namespace pelluma {

int RunRenderCommand(const std::vector<std::string>&, std::ostream&, std::ostream& err) {
  err << "pelluma-cli: render is not built yet\n";
  return 1;
}

}  // namespace pelluma
