/*
 * Writes a lobby id and its secret as the text people pass on, takes such a text apart again, and
 * words what is wrong with a bad secret. secretText and readSecretText are inverses, two digits to
 * a byte, high half first. Working copies of the secret made here are wiped before return; the
 * strings handed back are the caller's to wipe.
 */
#include "online/invitation_text.h"

#include <sodium.h>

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
    text.reserve(kSecretTextLength);  // one buffer, which its holder wipes: growing would leave copies
    for (const uint8_t b : secret) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 15]);
    }
    return text;
}

bool readSecretText(std::string_view text, LobbySecret& secret) {
    if (text.size() != kSecretTextLength) return false;
    // Decoded into a local copy, so `secret` is untouched unless every digit is good.
    LobbySecret read{};
    for (size_t i = 0; i < read.size(); ++i) {
        const int high = hexValue(text[2 * i]);
        const int low = hexValue(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            sodium_memzero(read.data(), read.size());
            return false;
        }
        // "7f" gives 7 << 4 | 15 = 127.
        read[i] = static_cast<uint8_t>(high << 4 | low);
    }
    secret = read;
    sodium_memzero(read.data(), read.size());
    return true;
}

std::string secretTextProblem(std::string_view text) {
    if (text.empty()) return "nothing follows the dash where the secret belongs";
    size_t wrong = text.size();
    // Stops at the first bad character, since `wrong` then no longer equals the size.
    for (size_t i = 0; i < text.size() && wrong == text.size(); ++i) {
        if (hexValue(text[i]) < 0) wrong = i;
    }
    std::string said;
    if (text.size() != kSecretTextLength) {
        said = "its secret has " + std::to_string(text.size()) + (text.size() == 1 ? " character" : " characters") +
               " where an invitation has " + std::to_string(kSecretTextLength);
    }
    if (wrong < text.size()) {
        const auto c = static_cast<unsigned char>(text[wrong]);
        // The character alone, never its neighbours: those are the secret's digits.
        std::string shown;
        if (c == '"') {
            shown = "a double quote";
        } else if (c == ' ') {
            shown = "a space";
        } else if (c >= 0x21 && c < 0x7F) {
            shown = std::string("\"") + static_cast<char>(c) + "\"";
        } else if (c >= 0x80) {
            shown = "a character that is not ASCII";
        } else {
            shown = "a control character";
        }
        said += said.empty() ? "its secret has " : ", with ";
        // Positions are told from 1, as people count.
        said += shown + " where a hexadecimal digit belongs (its character " + std::to_string(wrong + 1) + ")";
    }
    return said;
}

std::string invitationText(uint64_t lobby, const LobbySecret& secret) {
    std::string text;
    text.reserve(kInvitationTextMax);  // one buffer, which its holder wipes
    text += std::to_string(lobby);
    text += kInvitationSeparator;
    std::string digits = secretText(secret);
    text += digits;
    // This second copy of the digits would otherwise stay behind in freed memory.
    sodium_memzero(digits.data(), digits.size());
    return text;
}

void splitInvitationText(std::string_view text, std::string_view& id, std::string_view& secret, bool& hasSecret) {
    // The first dash splits: "12-ab-cd" gives "12" and "ab-cd", which readSecretText then refuses.
    // Both views point into the caller's text and last no longer than it.
    const size_t at = text.find(kInvitationSeparator);
    hasSecret = at != std::string_view::npos;
    id = text.substr(0, at);
    secret = hasSecret ? text.substr(at + 1) : std::string_view{};
}

}  // namespace online
