/*
 * Gives the build's VX_VERSION macro a single linkable definition.
 */
#include "platform/version.h"

namespace platform {

const char* const kProgramVersion = VX_VERSION;

}  // namespace platform
