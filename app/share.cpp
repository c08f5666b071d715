/*
 * Turns the share details into one web address that opens the new-message page with the post
 * already written; every value goes through urlEncode, so an "&" or "=" inside it cannot end its
 * parameter early.
 */
#include "app/share.h"

ShareInfo* shareInfo = nullptr;

namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string urlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Worst case, every byte becomes three characters, so the string never grows in the loop.
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // Unsigned, so that the shift gives a table index from 0 to 15: byte 0xE9 becomes "%e9".
        const auto c = static_cast<unsigned char>(ch);
        if (unreserved(c)) {
            out.push_back(ch);
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string shareAddress(const ShareInfo& info, std::string_view message) {
    std::string address = std::string(kShareIntentAddress) + "?text=" + urlEncode(message);
    if (!info.link.empty()) address += "&url=" + urlEncode(info.link);
    if (!info.socialHandle.empty()) address += "&related=" + urlEncode(info.socialHandle);
    return address;
}

std::string shareMessage(const ShareInfo& info) {
    return "I'm playing @" + info.socialHandle + "!";
}
