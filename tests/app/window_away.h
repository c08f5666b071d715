// A program's window sent away and brought back on an X server, as a person does it: minimised
// through the window manager, or unmapped where there is none; then mapped again, which a window
// manager takes as a restore.
#pragma once

#include <string>

namespace vxtest {

// False when the server `display` names cannot be reached.
bool sendWindowAway(const std::string& display, unsigned long window, bool throughWindowManager);
bool bringWindowBack(const std::string& display, unsigned long window);

}  // namespace vxtest
