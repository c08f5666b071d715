// MOVEM and its register lists.
//
// A register list is a small tree built on the translated code's own stack for one instruction:
// one RegisterInterval per range or single register, chained by RegisterIntervalPair. Membership
// is by position in registerFile (D0-D7, A0-A7). The tree is tagged rather than virtual and the
// moves walk it once per instruction, folding it into a 16-bit set of positions.
//
// The A7 slot of every transfer is the active stack pointer. In supervisor mode that is the
// supervisor stack pointer, which lies outside registerFile and so belongs to no list: a list
// naming A7 then skips that slot. MOVEM changes no condition code.
#pragma once

#include <cstdint>

#include "runtime/machine.h"
#include "runtime/operands.h"

namespace Sim68k {

// The position of `r` in registerFile, or -1 for a register outside it.
inline int registerPosition(const Register& r) {
    const auto at = reinterpret_cast<uintptr_t>(&r);
    const auto base = reinterpret_cast<uintptr_t>(&registerFile[0]);
    if (at < base || at >= base + sizeof registerFile) return -1;
    return static_cast<int>((at - base) / sizeof(Register));
}

class Interval {
public:
    bool contains(const Register& r) const;

    // Bit n set when the register at position n of registerFile is listed.
    uint16_t positions() const;

protected:
    enum class Kind : uint8_t { Range, Pair };
    explicit constexpr Interval(Kind kind) : kind_(kind) {}

private:
    Kind kind_;
};

class RegisterInterval : public Interval {
public:
    RegisterInterval(const Register& firstRegister, const Register& lastRegister)
        : Interval(Kind::Range), first(&firstRegister), last(&lastRegister) {}

    // An end outside registerFile, or a first after the last, makes an empty interval.
    bool contains(const Register& r) const {
        const int at = registerPosition(r);
        return at >= 0 && (positions() >> at & 1u) != 0;
    }
    uint16_t positions() const {
        const int from = registerPosition(*first);
        const int to = registerPosition(*last);
        if (from < 0 || to < 0 || from > to) return 0;
        return static_cast<uint16_t>(((2u << to) - 1u) & ~((1u << from) - 1u));
    }

    const Register* first;
    const Register* last;
};

class RegisterIntervalPair : public Interval {
public:
    RegisterIntervalPair(const Interval& first, const Interval& second)
        : Interval(Kind::Pair), a(&first), b(&second) {}

    bool contains(const Register& r) const { return a->contains(r) || b->contains(r); }
    uint16_t positions() const {
        return static_cast<uint16_t>(a->positions() | b->positions());
    }

    const Interval* a;
    const Interval* b;
};

inline bool Interval::contains(const Register& r) const {
    return kind_ == Kind::Range ? static_cast<const RegisterInterval*>(this)->contains(r)
                                : static_cast<const RegisterIntervalPair*>(this)->contains(r);
}

inline uint16_t Interval::positions() const {
    return kind_ == Kind::Range ? static_cast<const RegisterInterval*>(this)->positions()
                                : static_cast<const RegisterIntervalPair*>(this)->positions();
}

// The list argument of the moves: the tree folded into its positions, so that the moves need not
// keep the tree's temporaries alive past the call that built them.
class RegisterList {
public:
    explicit RegisterList(const Interval& root) : positions_(root.positions()) {}

    bool contains(const Register& r) const {
        const int at = registerPosition(r);
        return at >= 0 && (positions_ >> at & 1u) != 0;
    }

private:
    uint16_t positions_;
};

inline RegisterInterval makeRegisterRange(const Register& first, const Register& last) {
    return RegisterInterval(first, last);
}
inline RegisterInterval makeSingleRegister(const Register& r) { return RegisterInterval(r, r); }
inline RegisterIntervalPair makeRegisterPair(const Interval& a, const Interval& b) {
    return RegisterIntervalPair(a, b);
}
inline RegisterList wrapRegisterList(const Interval& root) { return RegisterList(root); }

namespace movem_detail {

// The register at `position` of the transfer order: registerFile, except that the A7 slot is
// whichever stack pointer S selects now.
inline Register& slot(int position) {
    return position == 15 ? activeStackPointer() : registerFile[position];
}

template <typename T>
inline constexpr uint32_t kStep = sizeof(T);

template <typename T>
inline void store(uint32_t address, uint32_t v) {
    MemoryLocation at(address & kAddressMask);
    if constexpr (sizeof(T) == 2) {
        at.setWord(static_cast<uint16_t>(v));
    } else {
        at.setLong(v);
    }
}

// Words load sign-extended into the whole register, data and address registers alike.
template <typename T>
inline uint32_t load(uint32_t address) {
    const MemoryLocation at(address & kAddressMask);
    if constexpr (sizeof(T) == 2) {
        return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(at.getWord())));
    } else {
        return at.getLong();
    }
}

// MOVEM list,-(An): A7 down to D0. Every register is read before An is written, so a listed An
// is stored with its value from before the instruction.
template <typename T>
inline void predec(RegisterList list, Register& an) {
    uint32_t address = static_cast<uint32_t>(an.value) & kAddressMask;
    for (int position = 15; position >= 0; --position) {
        const Register& r = slot(position);
        if (!list.contains(r)) continue;
        address -= kStep<T>;
        store<T>(address, r.getLong());
    }
    an.setLong(address);
}

// The shared load loop: D0 up to A7, advancing `address`.
template <typename T>
inline void loadLoop(RegisterList list, uint32_t& address) {
    for (int position = 0; position < 16; ++position) {
        Register& r = slot(position);
        if (!list.contains(r)) continue;
        r.setLong(load<T>(address));
        address += kStep<T>;
    }
}

// MOVEM (An)+,list: a listed An ends with the advanced address, not the loaded value.
template <typename T>
inline void postinc(Register& an, RegisterList list) {
    uint32_t address = static_cast<uint32_t>(an.value) & kAddressMask;
    loadLoop<T>(list, address);
    an.setLong(address);
}

template <typename T>
inline void toEa(RegisterList list, const EffectiveAddress& operand) {
    uint32_t address = addressOf(operand);
    for (int position = 0; position < 16; ++position) {
        const Register& r = slot(position);
        if (!list.contains(r)) continue;
        store<T>(address, r.getLong());
        address += kStep<T>;
    }
}

template <typename T>
inline void fromEa(const EffectiveAddress& operand, RegisterList list) {
    uint32_t address = addressOf(operand);
    loadLoop<T>(list, address);
}

}  // namespace movem_detail

inline void movemLPredec(RegisterList list, Register& an) { movem_detail::predec<uint32_t>(list, an); }
inline void movemWPredec(RegisterList list, Register& an) { movem_detail::predec<uint16_t>(list, an); }
inline void movemLPostinc(Register& an, RegisterList list) { movem_detail::postinc<uint32_t>(an, list); }
inline void movemWPostinc(Register& an, RegisterList list) { movem_detail::postinc<uint16_t>(an, list); }
inline void movemLToEa(RegisterList list, const EffectiveAddress& operand) {
    movem_detail::toEa<uint32_t>(list, operand);
}
inline void movemWToEa(RegisterList list, const EffectiveAddress& operand) {
    movem_detail::toEa<uint16_t>(list, operand);
}
inline void movemLFromEa(const EffectiveAddress& operand, RegisterList list) {
    movem_detail::fromEa<uint32_t>(operand, list);
}
inline void movemWFromEa(const EffectiveAddress& operand, RegisterList list) {
    movem_detail::fromEa<uint16_t>(operand, list);
}
inline void movemLLoad(RegisterList list, uint32_t& address) {
    movem_detail::loadLoop<uint32_t>(list, address);
}
inline void movemWLoad(RegisterList list, uint32_t& address) {
    movem_detail::loadLoop<uint16_t>(list, address);
}

}  // namespace Sim68k
