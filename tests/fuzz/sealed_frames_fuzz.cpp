// The sealed frames of a joined lobby connection, as the other side's bytes arrive: length-prefixed
// frames, each opened with the receiving key and the next counter. The first byte picks the side
// that reads (the owner or the joiner); the rest is the stream. A frame opens only whole, unchanged
// and in its turn; after one that does not, nothing opens.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "online/lobby_seal.h"
#include "online/local_network.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/sealed_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputSplitter in(data, size);
    const bool ownerSide = (in.byte() & 1) != 0;
    online::SealedStream send;
    online::SealedStream receive;
    fuzz::keyFuzzSession(ownerSide, send, receive);
    const auto stream = in.rest();
    std::vector<uint8_t> plain;
    bool failed = false;
    for (size_t at = 0; stream.size() - at >= 4;) {
        const size_t n = stream[at] | stream[at + 1] << 8 | stream[at + 2] << 16 | static_cast<size_t>(stream[at + 3]) << 24;
        // The reader's own bound: no frame of the protocol is longer, and the connection ends.
        if (n == 0 || n > 1 + online::kMaxPeerPacket + online::kSealBytes) break;
        if (stream.size() - at - 4 < n) break;
        const bool opened = receive.open(stream.data() + at + 4, n, plain);
        if (opened && (failed || plain.size() + online::kSealBytes != n)) std::abort();
        if (!opened && !plain.empty()) std::abort();
        failed = failed || !opened;
        at += 4 + n;
    }
    return 0;
}
