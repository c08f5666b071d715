#include "runtime/hook.h"

namespace Sim68k {

HookClients hookClients;
HookProbe hookProbe = nullptr;

void instructionHook() {
    if (HookProbe probe = hookProbe) probe();
}

void updateCustomReadbacks() {}

}  // namespace Sim68k
