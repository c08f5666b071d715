#include "app/command_line.h"

namespace app {

std::optional<uint64_t> commandLineLobby;

namespace {

constexpr std::string_view kOption = "+connect_lobby";
constexpr size_t kMaxDigits = 20;

}  // namespace

std::string lobbyIdText(std::string_view commandLine) {
    const size_t at = commandLine.find(kOption);
    if (at == std::string_view::npos) return {};
    const size_t start = at + kOption.size() + 1;  // one separator of any kind
    if (start >= commandLine.size()) return {};
    const std::string_view rest = commandLine.substr(start);
    const std::string_view text = rest.substr(0, rest.find(' '));
    if (text.size() > kLobbyIdTextMax) return {};
    return std::string(text);
}

std::optional<uint64_t> lobbyToJoin(std::string_view commandLine) {
    const std::string text = lobbyIdText(commandLine);
    if (text.empty() || text.size() > kMaxDigits) return std::nullopt;
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::string joinArguments(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr) continue;
        if (!line.empty()) line.push_back(' ');
        line += argv[i];
    }
    return line;
}

}  // namespace app
