// The first bytes of a lobby connection, as the owner reads them at its door: the joiner's first
// step, judged as far as it came. The first byte of the input is how many bytes the first read
// brought (the rest come with the second). What came settles the step once and for all: more bytes
// never change a refusal or a whole join, and a whole join is exactly this version's layout.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "online/lobby_seal.h"
#include "online/lobby_wire.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool sameJoin(const online::JoinStep& a, const online::JoinStep& b) {
    return a.version == b.version && a.lobby == b.lobby && a.nonce == b.nonce && a.proof == b.proof;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputSplitter in(data, size);
    const size_t firstRead = in.byte();
    const auto stream = in.rest();
    online::JoinStep settledJoin;
    online::FirstStep settled = online::FirstStep::Partial;
    for (const size_t came : {std::min(firstRead, stream.size()), stream.size()}) {
        online::JoinStep join;
        const online::FirstStep step = online::readFirstStep(stream.data(), came, join);
        if (settled != online::FirstStep::Partial) {
            if (step != settled) std::abort();
            if (step == online::FirstStep::Whole && !sameJoin(join, settledJoin)) std::abort();
            continue;
        }
        settled = step;
        settledJoin = join;
        if (step != online::FirstStep::Whole) continue;
        if (came < online::kFirstStepStreamBytes || join.version != online::kProtocolVersion) std::abort();
        // The join as it was read is the join as it is written, its length first.
        const uint8_t length[4] = {static_cast<uint8_t>(online::kJoinBytes), 0, 0, 0};
        const uint8_t head[6] = {online::kJoin, 'V', 'X', 'L', 'B', online::kProtocolVersion};
        uint8_t lobby[8];
        for (int i = 0; i < 8; ++i) lobby[i] = static_cast<uint8_t>(join.lobby >> (8 * i));
        const uint8_t* p = stream.data();
        if (std::memcmp(p, length, 4) != 0 || std::memcmp(p + 4, head, 6) != 0 || std::memcmp(p + 10, lobby, 8) != 0 ||
            std::memcmp(p + 18, join.nonce.data(), join.nonce.size()) != 0 ||
            std::memcmp(p + 18 + join.nonce.size(), join.proof.data(), join.proof.size()) != 0) {
            std::abort();
        }
    }
    return 0;
}
