#include "platform/wrapped_text.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>

#include "platform/user_folder.h"

namespace platform {

std::string wrapped(const std::string& text, size_t width, const std::vector<std::string>& paths) {
    std::vector<bool> inPath(text.size(), false);
    for (const std::string& path : paths) {
        if (path.empty()) continue;
        for (size_t at = text.find(path); at != std::string::npos; at = text.find(path, at + path.size())) {
            std::fill(inPath.begin() + static_cast<std::ptrdiff_t>(at),
                      inPath.begin() + static_cast<std::ptrdiff_t>(at + path.size()), true);
        }
    }
    std::string out;
    size_t lineStart = 0;
    size_t lastSpace = std::string::npos;  // where the line may break, in `out`
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            out += c;
            lineStart = out.size();
            lastSpace = std::string::npos;
            continue;
        }
        const bool breaks = c == ' ' && !inPath[i];
        if (breaks && out.size() - lineStart >= width) {
            out += '\n';
            lineStart = out.size();
            lastSpace = std::string::npos;
            continue;
        }
        if (breaks) lastSpace = out.size();
        out += c;
        if (out.size() - lineStart <= width) continue;
        if (lastSpace != std::string::npos) {
            out[lastSpace] = '\n';
            lineStart = lastSpace + 1;
            lastSpace = std::string::npos;
        }
        if (out.size() - lineStart <= width) continue;
        // No space to break at: after the line's last slash that follows a name, so that the next
        // line goes on with a name and never reads as a path of its own ("(a link to /" and then
        // "tmp/..."). A part of a path longer than the line is broken where the line ends, but
        // not inside a character of several bytes.
        size_t cut = lineStart + width;
        for (size_t slash = out.rfind('/', lineStart + width - 1); slash != std::string::npos && slash > lineStart;
             slash = out.rfind('/', slash - 1)) {
            const char before = out[slash - 1];
            if (before != ' ' && before != '/' && before != '(' && before != '"') {
                cut = slash + 1;
                break;
            }
        }
        // Nor right before a slash: the next line would start with one, and read as a path from
        // the root.
        if (cut > lineStart + 1 && cut < out.size() && out[cut] == '/') --cut;
        while (cut > lineStart + 1 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.insert(cut, 1, '\n');
        lineStart = cut + 1;
    }
    return out;
}

std::vector<std::string> pathsToKeepWhole(std::vector<std::string> more) {
    for (std::filesystem::path p = userFolder(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
        more.push_back(p.string());
    }
    return more;
}

}  // namespace platform
