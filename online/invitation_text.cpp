#include "online/invitation_text.h"

namespace online {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string secretText(const LobbySecret& secret) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t b : secret) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 15]);
    }
    return text;
}

bool readSecretText(std::string_view text, LobbySecret& secret) {
    if (text.size() != kSecretTextLength) return false;
    LobbySecret read{};
    for (size_t i = 0; i < read.size(); ++i) {
        const int high = hexValue(text[2 * i]);
        const int low = hexValue(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        read[i] = static_cast<uint8_t>(high << 4 | low);
    }
    secret = read;
    return true;
}

std::string invitationText(uint64_t lobby, const LobbySecret& secret) {
    return std::to_string(lobby) + kInvitationSeparator + secretText(secret);
}

void splitInvitationText(std::string_view text, std::string_view& id, std::string_view& secret, bool& hasSecret) {
    const size_t at = text.find(kInvitationSeparator);
    hasSecret = at != std::string_view::npos;
    id = text.substr(0, at);
    secret = hasSecret ? text.substr(at + 1) : std::string_view{};
}

}  // namespace online
