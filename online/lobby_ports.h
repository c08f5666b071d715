// Where a lobby is reached: the address its id names, and the socket that listens for its joiners
// on the first free port of the lobby ports.
#pragma once

#include <netinet/in.h>

#include <cstdint>

namespace online {

// The address lobby ids name: $VX_LOBBY_ADDRESS, else this machine's first non-loopback address,
// else 127.0.0.1 (host byte order).
uint32_t chooseAddress();
// The first lobby port: $VX_LOBBY_PORT when it is a port number, else the default.
uint16_t firstLobbyPort();
// A socket listening on every address of this machine, on the first of the lobby ports from
// `first` that no other socket holds; -1 when none could be had, with the reason logged:
// `limitReached` when no port or no socket was left.
int listenOnLobbyPort(uint16_t first, uint16_t& port, bool& limitReached);

// A connection to the lobby at `ipv4` and `port` on its way (non-blocking, with the options
// below); -1 when the socket could not be had or the connection failed at once.
int connectToLobby(uint32_t ipv4, uint16_t port);

// Both ends of a lobby connection: no delay for small frames, and the kernel's own keep-alive.
void setSocketOptions(int fd);
sockaddr_in endpoint(uint32_t ipv4, uint16_t port);

}  // namespace online
