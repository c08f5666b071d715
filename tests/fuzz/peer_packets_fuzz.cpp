// Peer packets as the peer channel hands them out: the size and direction check, then every
// listener of the viewing (or hosting) side, and the painting of the received picture. The first
// byte picks the receiving side; the rest is a run of packets, each a 16-bit little-endian
// length and its bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "online/audio_replicator.h"
#include "online/display_replicator.h"
#include "online/local_network.h"
#include "online/local_service.h"
#include "online/local_user_stats.h"
#include "online/stats_manager.h"
#include "online/steam_achievements.h"
#include "online/steam_p2p.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool networked() { return true; }

struct Receiver {
    std::unique_ptr<online::LocalOnlineService> service =
        online::LocalOnlineService::open(fuzz::scratchFolder() / "user");
    std::unique_ptr<online::LocalNetwork> network = [this] {
        online::NetworkConfig config;
        config.address = 0x7F000001;
        config.callbacks = service.get();
        return std::make_unique<online::LocalNetwork>(config);
    }();
    SteamP2P p2p{*network};
    online::LocalUserStats store{fuzz::scratchFolder() / "stats"};
    SteamAchievements achievements{store, service.get()};
    StatsManager stats{&achievements, &p2p, nullptr};
    DisplayReplicator picture{&p2p};
    AudioReplicator music{&p2p};

    Receiver() {
        gameSessionView.networked = &networked;
        picture.init(kFrameWidth, kFrameHeight);
        service->runCallbacks();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Receiver receiver;
    fuzz::InputSplitter in(data, size);
    const bool host = (in.byte() & 1) != 0;
    receiver.p2p.isHost = host;
    receiver.picture.setRole(host ? DisplayReplicator::kSending : DisplayReplicator::kReceiving);
    receiver.music.setRole(host ? AudioReplicator::kSending : AudioReplicator::kReceiving);
    while (!in.rest().empty()) {
        const size_t length = std::min<size_t>(in.word(), in.rest().size());
        const std::vector<uint8_t> packet(in.rest().begin(), in.rest().begin() + static_cast<std::ptrdiff_t>(length));
        for (size_t i = 0; i < length; ++i) in.byte();
        receiver.p2p.dispatchPacket(packet.data(), static_cast<int>(packet.size()));
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(kFrameBytes));
    receiver.picture.renderReceivedFrame(pixels.data());
    receiver.service->runCallbacks();
    return 0;
}
