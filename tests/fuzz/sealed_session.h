// The one session the sealed-frame fuzz target reads and its seeds are written in: fixed secret
// and nonces, so that the seeds' frames open in the target.
#pragma once

#include <cstdint>

#include "online/lobby_seal.h"

namespace fuzz {

inline void keyFuzzSession(bool ownerSide, online::SealedStream& send, online::SealedStream& receive) {
    online::LobbySecret secret{};
    online::JoinNonce joiner{};
    online::JoinNonce owner{};
    for (uint8_t i = 0; i < secret.size(); ++i) secret[i] = static_cast<uint8_t>(i + 1);
    for (uint8_t i = 0; i < joiner.size(); ++i) {
        joiner[i] = static_cast<uint8_t>(0x40 + i);
        owner[i] = static_cast<uint8_t>(0x80 + i);
    }
    online::keySession(secret, joiner, owner, ownerSide, send, receive);
}

}  // namespace fuzz
