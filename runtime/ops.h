// The 68000 operation library: operand builders and one free function per operation, size and
// source form, with the condition codes a real 68000 leaves.
#pragma once

#include "runtime/flags.h"
#include "runtime/operands.h"
#include "runtime/ops_arith.h"
#include "runtime/ops_control.h"
#include "runtime/ops_logic.h"
#include "runtime/ops_move.h"
#include "runtime/ops_movem.h"
#include "runtime/ops_muldiv.h"
#include "runtime/ops_shift.h"
