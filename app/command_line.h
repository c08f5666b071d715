// The program's one command-line option: "+connect_lobby", one separating character of any kind,
// and the id of an online lobby to join once the services stand.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// The longest id text kept.
inline constexpr size_t kLobbyIdTextMax = 31;

// The id text after the option, up to the next space or the end: empty when the option is absent
// or nothing follows it. Never longer than kLobbyIdTextMax; a longer text is refused (empty).
std::string lobbyIdText(std::string_view commandLine);

// The lobby id the command line asks to join: the id text read as a decimal number of 1 to 20
// digits that fits 64 bits; nothing for anything else.
std::optional<uint64_t> lobbyToJoin(std::string_view commandLine);

// The arguments after the program's name, joined by single spaces.
std::string joinArguments(int argc, char** argv);

// The lobby the command line named, kept for the online services until they take it.
extern std::optional<uint64_t> commandLineLobby;

}  // namespace app
