// A listening TCP socket of a test's own on 127.0.0.1, on a port the system picks: it stands in
// for a lobby's host where a test only needs to see the program connect, or to answer it by hand.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace vxtest {

class LoopbackListener {
public:
    // `flags` are added to the socket's type (SOCK_NONBLOCK, SOCK_CLOEXEC).
    explicit LoopbackListener(int backlog, int flags = SOCK_CLOEXEC) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | flags, 0);
        if (fd_ < 0) return;
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof at;
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 || ::listen(fd_, backlog) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &length) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        port_ = ntohs(at.sin_port);
    }
    ~LoopbackListener() {
        if (fd_ >= 0) ::close(fd_);
    }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

}  // namespace vxtest
