#include "platform/paths.h"

#include "platform/log_line.h"
#include "platform/user_folder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::mutex folderLock;
fs::path dataOverride;

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

// True when `inner` is `outer` or lies below it; both already canonical.
bool isInside(fs::path inner, fs::path outer) {
    if (!inner.has_filename()) inner = inner.parent_path();  // a trailing separator
    if (!outer.has_filename()) outer = outer.parent_path();
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (i == inner.end() || *i != *o) return false;
    }
    return true;
}

// The listings of the folders names were looked up in without regard to case, each read once
// and read again only when a lookup misses and the folder has changed since (or changed so
// close before its listing that the listing may have missed it): a game retrying a missing file
// in a loop no longer reads the folder on every try.
struct Listing {
    fs::file_time_type modified;
    fs::file_time_type listedAt;
    std::vector<fs::path> entries;
};
constexpr auto kUnsureListing = std::chrono::seconds(2);
std::mutex listingLock;
std::map<fs::path, Listing> listings;
std::atomic<size_t> listingsRead{0};

std::optional<fs::path> findIn(const Listing& listing, std::string_view name) {
    for (const fs::path& entry : listing.entries) {
        std::error_code ec;
        if (sameIgnoringCase(entry.filename().string(), name) && fs::exists(entry, ec)) return entry;
    }
    return std::nullopt;
}

// The entry of `folder` whose name is `name` but for case.
std::optional<fs::path> findIgnoringCase(const fs::path& folder, std::string_view name) {
    std::lock_guard<std::mutex> guard(listingLock);
    std::error_code ec;
    auto it = listings.find(folder);
    if (it != listings.end()) {
        if (auto found = findIn(it->second, name)) return found;
    }
    const fs::file_time_type modified = fs::last_write_time(folder, ec);
    if (ec) return std::nullopt;
    if (it != listings.end() && modified == it->second.modified &&
        it->second.listedAt - modified > kUnsureListing) {
        return std::nullopt;
    }
    Listing listing{modified, fs::file_time_type::clock::now(), {}};
    for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec)) {
        listing.entries.push_back(entry->path());
    }
    listingsRead.fetch_add(1, std::memory_order_relaxed);
    it = listings.insert_or_assign(folder, std::move(listing)).first;
    return findIn(it->second, name);
}

}  // namespace

size_t folderListingsRead() { return listingsRead.load(std::memory_order_relaxed); }

fs::path dataFolderPath() {
    std::lock_guard<std::mutex> guard(folderLock);
    return dataOverride.empty() ? fs::path("./Data/") : dataOverride;
}

fs::path userFolderPath() { return platform::userFolder(); }

void overrideDataFolder(const fs::path& folder) {
    std::lock_guard<std::mutex> guard(folderLock);
    dataOverride = folder;
}

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F;
    });
}

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// The components of a name, either slash a separator, empty and "." components left out.
std::vector<std::string> nameParts(std::string_view name) {
    std::vector<std::string> parts;
    for (size_t start = 0; start <= name.size();) {
        size_t end = start;
        while (end < name.size() && !isSeparator(name[end])) ++end;
        std::string_view part = name.substr(start, end - start);
        if (!part.empty() && part != ".") parts.emplace_back(part);
        start = end + 1;
    }
    return parts;
}

}  // namespace

std::string lookedUpName(std::string_view name) {
    std::string shown = !name.empty() && isSeparator(name.front()) ? "/" : "";
    for (const std::string& part : nameParts(name)) {
        if (!shown.empty() && shown.back() != '/') shown.push_back('/');
        shown += part;
    }
    return shown;
}

std::optional<fs::path> resolveInFolder(const fs::path& folder, std::string_view name,
                                        bool forWriting) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
    if (isSeparator(name.front())) return std::nullopt;
    const std::vector<std::string> parts = nameParts(name);
    if (parts.empty()) return std::nullopt;
    if (std::find(parts.begin(), parts.end(), "..") != parts.end()) return std::nullopt;

    std::error_code ec;
    fs::path current = folder;
    for (size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        fs::path candidate = current / parts[i];
        if (fs::exists(candidate, ec)) {
            current = std::move(candidate);
            continue;
        }
        // Data files come from a system whose file names ignore case; look for any spelling.
        if (auto found = findIgnoringCase(current, parts[i])) {
            current = std::move(*found);
            continue;
        }
        if (forWriting && last) {
            current = std::move(candidate);
            continue;
        }
        return std::nullopt;
    }

    // Only a link can lead out of the folder now; follow it and make sure it stays inside.
    const fs::path root = fs::weakly_canonical(folder, ec);
    if (ec) return std::nullopt;
    const fs::path target = fs::weakly_canonical(current, ec);
    if (ec || !isInside(target, root)) return std::nullopt;
    return current;
}

void logFileProblem(const char* format, ...) {
    va_list args;
    va_start(args, format);
    platform::logLine(format, args);
    va_end(args);
}
