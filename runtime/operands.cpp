#include "runtime/operands.h"

namespace Sim68k {

// Constant-initialised, so builders used during static start-up already find valid objects.
MemoryLocation EaPool::objects[2];
uint8_t eaPoolIndex = 0;

}  // namespace Sim68k
