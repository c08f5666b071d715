// The per-instruction hook: the one place where the host reaches into the running game.
#pragma once

namespace Sim68k {

// Called by every translated instruction after it has stored programCounter and before its
// operation.
void instructionHook();

// An observer run at the start of every hook, before anything else; null in the program. Tests
// use it to count instructions against a budget and to deliver fake vertical blanks.
using HookProbe = void (*)();
extern HookProbe hookProbe;

}  // namespace Sim68k
