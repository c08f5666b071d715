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
    void holdChar(uint8_t c, int32_t count);
    // One vertical blank's character, written to keyChar (game thread).
    void inject();

    // The key-to-character table searched while fixed keys are on, in search order.
    const std::vector<std::pair<int, uint8_t>>& characterTable() const { return table_; }

    std::atomic<uint8_t> heldChar{0};
    std::atomic<int32_t> holdCount{0};

private:
    std::vector<std::pair<int, uint8_t>> table_;
};

extern KeyCharInjector* keyCharInjector;

// The hook client: Sim68k::hookClients.injectKeyChar = injectKeyChar.
void injectKeyChar();
