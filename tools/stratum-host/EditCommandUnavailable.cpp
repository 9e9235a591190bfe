// stratum-host edit in a build without a window of its own to host editors.
#include "tools/stratum-host/Commands.h"

namespace stratumhost {

int RunEdit(const std::vector<std::string>&) {
  ReportError("edit is not available in this build: it hosts editors in X11 windows only");
  return kExitUsage;
}

}  // namespace stratumhost
