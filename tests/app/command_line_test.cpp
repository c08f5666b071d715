#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/command_line.h"

namespace {

TEST(CommandLine, LobbyIdTextAndNumber) {
    const struct {
        const char* line;
        const char* text;
        std::optional<uint64_t> lobby;
    } cases[] = {
        {"+connect_lobby 123 and more words", "123", 123},
        {"+connect_lobby=42", "42", 42},
        {"-windowed +connect_lobby 109775241067560000", "109775241067560000", 109775241067560000u},
        {"+connect_lobby", "", std::nullopt},   // the option as the last word
        {"+connect_lobby ", "", std::nullopt},  // only the separator follows
        {"", "", std::nullopt},
        {"+connect_lobby 12a4", "12a4", std::nullopt},
        {"+connect_lobby -5", "-5", std::nullopt},
        // The largest 64-bit number, and one past it.
        {"+connect_lobby 18446744073709551615", "18446744073709551615", UINT64_MAX},
        {"+connect_lobby 18446744073709551616", "18446744073709551616", std::nullopt},
        // 21 digits: too long for any 64-bit id.
        {"+connect_lobby 100000000000000000000", "100000000000000000000", std::nullopt},
        // Longer than the id text holds: refused whole rather than cut.
        {"+connect_lobby 12345678901234567890123456789012", "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::lobbyIdText(c.line), c.text) << c.line;
        EXPECT_EQ(app::lobbyToJoin(c.line), c.lobby) << c.line;
    }
}

TEST(CommandLine, ArgumentsAreJoinedBySpaces) {
    char program[] = "vexmoor";
    char option[] = "+connect_lobby";
    char id[] = "77";
    char* argv[] = {program, option, id, nullptr};
    EXPECT_EQ(app::joinArguments(3, argv), "+connect_lobby 77");
    EXPECT_EQ(app::lobbyToJoin(app::joinArguments(3, argv)), 77u);
    EXPECT_EQ(app::joinArguments(1, argv), "");
}

}  // namespace
