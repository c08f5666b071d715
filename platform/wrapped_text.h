// Texts broken into lines for a person to read, and to copy a path from: the program's boxes and
// the menu's tooltips break theirs alike.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// `text` broken at spaces into lines of at most `width` characters. A space inside one of `paths`
// is no place to break: a path is copied from the text, and one that is broken at its spaces does
// not paste back whole. A path longer than a line is broken after a slash that follows a name,
// and a part of it longer than a line where the line ends. Line breaks already there stay.
std::string wrapped(const std::string& text, size_t width, const std::vector<std::string>& paths);

// The paths a message may name, which its lines are not to break at their spaces: the user's
// folder and those above it (the profile and its files lie in it), and `more`.
std::vector<std::string> pathsToKeepWhole(std::vector<std::string> more = {});

}  // namespace platform
