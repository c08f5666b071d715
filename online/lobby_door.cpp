// Who may connect to the lobby this process owns.

#include <sys/socket.h>

#include <algorithm>

#include "online/lobby_ports.h"
#include "online/local_network_impl.h"

namespace online {

void LocalNetwork::Impl::acceptConnections() {
    for (int i = 0; i < 8; ++i) {
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        const size_t unjoined = static_cast<size_t>(std::count_if(links.begin(), links.end(), [](const auto& l) {
            return l->phase == Link::Phase::AwaitJoin || l->phase == Link::Phase::AwaitProof;
        }));
        if (unjoined >= kMaxUnjoined) {
            ::close(fd);
            continue;
        }
        setSocketOptions(fd);
        auto link = std::make_shared<Link>(fd);
        link->phase = Link::Phase::AwaitJoin;
        link->lobby = ownedLobby;
        link->deadline = Clock::now() + std::chrono::milliseconds(config.joinStepMilliseconds);
        links.push_back(std::move(link));
    }
}

}  // namespace online
