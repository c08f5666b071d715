// Feeds the game its key character: once per vertical blank, the character the players' actions
// or (during password entry) the typed keys stand for.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

// The game's keyChar variable (A5+0x80F).
inline constexpr uint32_t kKeyCharAddress = 0xA687B;

class KeyCharInjector {
public:
    KeyCharInjector();
    ~KeyCharInjector();
    KeyCharInjector(const KeyCharInjector&) = delete;
    KeyCharInjector& operator=(const KeyCharInjector&) = delete;

    // Makes the game see `c` on the next `count` vertical blanks, whatever is held (main thread).
    // A hold of the same character until taken stays as it is.
    void holdChar(uint8_t c, int32_t count);
    // Makes the game see `c` at every vertical blank, however many pass before the game reads it,
    // until the game shows it has taken it (a bit of `takenMask` set in the byte at
    // `takenAddress`, looked at on the game thread before each blank's character) or until
    // releaseHeldChar (main thread).
    void holdCharUntilTaken(uint8_t c, uint32_t takenAddress, uint8_t takenMask);
    // Ends a hold of `c` until taken, if one is still on; any other hold runs its course.
    void releaseHeldChar(uint8_t c);
    // One vertical blank's character, written to keyChar (game thread).
    void inject();

    // The key-to-character table searched while fixed keys are on, in search order.
    const std::vector<std::pair<int, uint8_t>>& characterTable() const { return table_; }

    // The count of a hold that lasts until the game takes the character.
    static constexpr int32_t kUntilTaken = -1;

    std::atomic<uint8_t> heldChar{0};
    std::atomic<int32_t> holdCount{0};
    std::atomic<uint32_t> takenAddress{0};
    std::atomic<uint8_t> takenMask{0};

private:
    std::vector<std::pair<int, uint8_t>> table_;
};

extern KeyCharInjector* keyCharInjector;

// The hook client: Sim68k::hookClients.injectKeyChar = injectKeyChar.
void injectKeyChar();
