// The other machine of the two-process test: hosts a private lobby, prints its invitation line,
// and once the viewer has joined and the handshake is done sends one packet of every type the
// host sends; it reports each input packet of the viewer's on standard output. It ends by itself
// after a while, so a test that dies leaves nothing running.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "online/local_network.h"
#include "online/packets.h"
#include "online/service.h"
#include "online/steam_lobby_manager.h"
#include "online/steam_manager.h"
#include "online/steam_p2p.h"
#include "platform/user_folder.h"

namespace {

struct InputCounter : INetworkListener {
    int inputs = 0;
    void onPacket(const uint8_t* data, int size) override {
        if (size == 12 && data[0] == online::kRemoteInputPacket) {
            ++inputs;
            std::printf("input %d\n", inputs);
            std::fflush(stdout);
        }
    }
};

std::vector<uint8_t> packetOfType(uint8_t type) {
    if (type == online::kSegmentPalettesPacket) {
        std::vector<uint8_t> p(4 + online::kSegmentPaletteBytes, 0);
        p[0] = type;
        p[1] = 1;
        p[4] = 2;  // two colours
        return p;
    }
    if (type == online::kFullFramePacket || type == online::kDeltaFramePacket) {
        std::vector<uint8_t> p(8 + 16, 0x11);
        p[0] = type;
        p[1] = p[2] = p[3] = 0;
        online::writeInt32(p.data() + 4, 16);
        return p;
    }
    std::vector<uint8_t> p(online::packetSize(type), 0);
    p[0] = type;
    if (type == online::kMusicPlayPacket) std::memcpy(p.data() + 1, "title.ogg", 9);
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "host") != 0) {
        std::fprintf(stderr, "usage: online_peer host <user folder>\n");
        return 2;
    }
    setenv("VX_LOBBY_ADDRESS", "127.0.0.1", 1);
    platform::setUserFolderOverride(argv[2]);
    SteamManager manager;
    if (manager.initFailed) return 3;
    InputCounter counter;
    manager.p2p->addListener(&counter);
    manager.lobbyManager->createLobby(online::kLobbyPrivate);

    bool sent = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
        online::service().runCallbacks();
        manager.p2p->update();
        SteamLobbyManager& lobbies = *manager.lobbyManager;
        SteamP2P& p2p = *manager.p2p;
        if (lobbies.peerFound && !p2p.handshakeStarted && !p2p.connected && !sent) {
            p2p.startHandshake(lobbies.peer, lobbies.isLobbyOwner());
        }
        if (p2p.connected && !sent) {
            lobbies.leaveLobby();
            for (int type = online::kHelloReplyPacket; type <= online::kLastPacketType; ++type) {
                if (type == online::kRemoteInputPacket) continue;
                const auto p = packetOfType(static_cast<uint8_t>(type));
                if (!p2p.send(p.data(), p.size())) return 4;
            }
            sent = true;
            std::printf("sent\n");
            std::fflush(stdout);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    manager.p2p->removeListener(&counter);
    return 0;
}
