// Program start-up that needs no window: the routine tables and the data folder check.
#pragma once

#include <iosfwd>

namespace app {

// Sets up the routine dispatch and reports on `out` what the program found; returns the
// process exit status.
int runStartup(std::ostream& out, std::ostream& err);

}  // namespace app
