#include "runtime/hook.h"

namespace Sim68k {

HookProbe hookProbe = nullptr;

void instructionHook() {
    if (HookProbe probe = hookProbe) probe();
}

}  // namespace Sim68k
