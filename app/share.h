// The "Tweet" command: a prepared message about the game, posted through the social network's
// web page for new messages, with a link to the product's page and the product's account name.
#pragma once

#include <string>
#include <string_view>

struct ShareInfo {
    std::string link;          // short link to the product's page
    std::string socialHandle;  // the product's account name, without the at sign
};

// The one instance, created by the application; null before and after.
extern ShareInfo* shareInfo;

// The values the application gives the share information.
inline constexpr const char* kShareLink = "https://vexmoor.example/";
inline constexpr const char* kShareHandle = "VexmoorEngine";
// The network's page for posting a message.
inline constexpr const char* kShareIntentAddress = "https://twitter.com/intent/tweet";

// A text as a query value: letters, digits and "-._~" stay, a space becomes '+', every other
// byte '%' and two lower-case hexadecimal digits.
std::string urlEncode(std::string_view text);

// The address that posts `message`, with the link and the account name when they are set.
std::string shareAddress(const ShareInfo& info, std::string_view message);

// The message of the "Tweet" command: I'm playing @<handle>!
std::string shareMessage(const ShareInfo& info);
