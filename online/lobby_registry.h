// The registry of open public lobbies of this machine, which FIND GAME reads: "<id> <pid>
// <secret>" lines in a file of the user's own, changed under a file lock.
#pragma once

#include <cstdint>
#include <filesystem>

#include "online/lobby_seal.h"
#include "platform/wiped.h"

namespace online {

struct RegistryEntry {
    uint64_t lobby;
    long pid;
    LobbySecret secret;
};

// The entries hold the lobbies' secrets: every buffer the list leaves behind is wiped.
using RegistryEntries = platform::SecretVector<RegistryEntry>;

RegistryEntries readRegistry(const std::filesystem::path& path);
bool processAlive(long pid);
// Adds (add) or removes `lobby`, dropping entries of processes that are gone. False, and logged,
// when the registry could not be changed: a lobby that is not listed cannot be found.
bool changeRegistry(const std::filesystem::path& path, uint64_t lobby, const LobbySecret& secret, bool add);

}  // namespace online
