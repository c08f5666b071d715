/*
 * Checks the sharing strings without opening a browser: the encoding alone, the address built from
 * it, and the message.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/share.h"

namespace {

// A space becomes a plus; other characters outside letters, digits and - _ . ~ become a percent
// sign and two hex digits, so the apostrophe, 0x27, gives %27.
TEST(Share, UrlEncodeKeepsUnreservedCharacters) {
    const struct {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"I'm playing", "I%27m+playing"},
        {"a-b_c.d~e", "a-b_c.d~e"},
        {"@", "%40"},
        {"!", "%21"},
        {"AZaz09", "AZaz09"},
        {"\xE9/\x7F", "%e9%2f%7f"},  // bytes above 127 and lower-case hex digits
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(urlEncode(c.text), c.encoded) << c.text;
}

TEST(Share, AddressLeavesOutEmptyLinkAndHandle) {
    // The text is present in each case; an empty link or handle drops its whole parameter, name
    // included.
    const std::string base = std::string(kShareIntentAddress) + "?text=I%27m+playing+%40X%21";
    const struct {
        ShareInfo info;
        std::string address;
    } cases[] = {
        {{"https://a.example/x", "X"}, base + "&url=https%3a%2f%2fa.example%2fx&related=X"},
        {{"", "X"}, base + "&related=X"},
        {{"https://a.example/x", ""}, base + "&url=https%3a%2f%2fa.example%2fx"},
        {{"", ""}, base},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shareAddress(c.info, "I'm playing @X!"), c.address);
    }
}

TEST(Share, MessageNamesTheHandle) {
    EXPECT_EQ(shareMessage(ShareInfo{kShareLink, kShareHandle}), "I'm playing @VexmoorEngine!");
}

}  // namespace
