// The invitation as people pass it on: "<lobby id>-<secret>", the id in decimal and the secret in
// hexadecimal (online/lobby_seal.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "online/lobby_seal.h"

namespace online {

inline constexpr char kInvitationSeparator = '-';
// The secret as the invitation text writes it: lower-case hexadecimal.
inline constexpr size_t kSecretTextLength = 2 * kLobbySecretBytes;
// The longest invitation text: a 20-digit id, the separator and the secret.
inline constexpr size_t kInvitationTextMax = 20 + 1 + kSecretTextLength;

std::string secretText(const LobbySecret& secret);
// Exactly kSecretTextLength hexadecimal digits (either case); false for anything else, a longer
// text included: what follows the secret is no part of it.
bool readSecretText(std::string_view text, LobbySecret& secret);
// What keeps `text` from being a secret, in words that quote none of its digits: how many
// characters it has where a secret has kSecretTextLength, and the first one that is no hexadecimal
// digit ("its secret has 33 characters where an invitation has 32, with "." where a hexadecimal
// digit belongs"); empty when readSecretText takes it. Messages name what is wrong this way: a
// secret once printed or logged is read by whoever sees the screen or the log.
std::string secretTextProblem(std::string_view text);

std::string invitationText(uint64_t lobby, const LobbySecret& secret);
// The parts of an invitation text: `id` before the separator (the whole text without one), and
// `secret` after it; `hasSecret` says whether a separator was there.
void splitInvitationText(std::string_view text, std::string_view& id, std::string_view& secret, bool& hasSecret);

}  // namespace online
