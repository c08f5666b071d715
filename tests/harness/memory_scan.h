// What a process's memory holds of a secret: the places of its writable memory that hold the
// secret in any form it takes (its bytes, its text in hexadecimal of either case, that text in
// wide characters as a text field keeps it, and the halves of the text that a growing string
// leaves behind), as a core dump or whoever may read the process's memory would find them. Read
// through /proc/PID/mem, so that memory the allocator holds freed is read as well.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace vxtest {

struct SecretForm {
    std::string what;
    std::vector<uint8_t> bytes;
    size_t places = 0;
};

// Built straight into each form's own bytes: a text made on the way would leave a copy behind in
// the scanning process.
inline std::vector<SecretForm> secretForms(const uint8_t* secret, size_t size) {
    std::vector<SecretForm> forms;
    forms.push_back({"bytes", std::vector<uint8_t>(secret, secret + size)});
    for (const char* digits : {"0123456789abcdef", "0123456789ABCDEF"}) {
        const std::string letterCase = digits[10] == 'a' ? "lower-case" : "upper-case";
        SecretForm text{"hex text, " + letterCase, {}};
        SecretForm wide{"hex text in wide characters, " + letterCase, {}};
        for (size_t i = 0; i < size; ++i) {
            for (const uint8_t nibble : {static_cast<uint8_t>(secret[i] >> 4), static_cast<uint8_t>(secret[i] & 15)}) {
                text.bytes.push_back(static_cast<uint8_t>(digits[nibble]));
                wide.bytes.push_back(static_cast<uint8_t>(digits[nibble]));
                wide.bytes.push_back(0);
            }
        }
        const size_t half = text.bytes.size() / 2;
        forms.push_back({"first half of the hex text, " + letterCase,
                         std::vector<uint8_t>(text.bytes.begin(), text.bytes.begin() + static_cast<long>(half))});
        forms.push_back({"second half of the hex text, " + letterCase,
                         std::vector<uint8_t>(text.bytes.begin() + static_cast<long>(half), text.bytes.end())});
        forms.push_back(std::move(text));
        forms.push_back(std::move(wide));
    }
    return forms;
}

inline bool within(unsigned long long address, const void* data, size_t size) {
    const auto start = static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(data));
    return address >= start && address < start + size;
}

// Counts, in each form's `places`, where the writable memory of process `pid` holds it. A scan
// of this very process leaves out the threads' stacks, where the scan itself runs, and the forms'
// own bytes. Mappings larger than 128 MiB are a sanitizer's shadow, which holds none of the
// program's bytes. False when the memory could not be read.
inline bool scanMemory(pid_t pid, std::vector<SecretForm>& forms) {
    const bool self = pid == ::getpid();
    const std::string proc = "/proc/" + std::to_string(pid);
    const int mem = ::open((proc + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    if (mem < 0) return false;
    std::ifstream maps(proc + "/maps");
    std::string line;
    unsigned long long previousStart = 0, previousEnd = 0;
    char previousPerms[5] = {};
    size_t longest = 0;
    for (SecretForm& f : forms) {
        f.places = 0;
        longest = std::max(longest, f.bytes.size());
    }
    std::vector<uint8_t> chunk(1 << 20);
    bool read = false;
    while (std::getline(maps, line)) {
        unsigned long long start = 0, end = 0;
        char perms[5] = {};
        char path[256] = {};
        if (std::sscanf(line.c_str(), "%llx-%llx %4s %*s %*s %*s %255s", &start, &end, perms, path) < 3) continue;
        // A thread's stack lies just above its guard page, which nothing may touch.
        const bool stack = std::string(path) == "[stack]" ||
                           (std::string(previousPerms) == "---p" && previousEnd == start &&
                            previousEnd - previousStart <= (64u << 10));
        previousStart = start;
        previousEnd = end;
        std::memcpy(previousPerms, perms, sizeof perms);
        if (perms[0] != 'r' || perms[1] != 'w' || (self && stack) || end - start > (128ull << 20)) continue;
        unsigned long long seenUpTo = 0;  // matches that end before it were counted in the last chunk
        for (unsigned long long at = start; at < end;) {
            const size_t want = static_cast<size_t>(std::min<unsigned long long>(chunk.size(), end - at));
            const ssize_t got = ::pread(mem, chunk.data(), want, static_cast<off_t>(at));
            if (got <= 0) break;
            read = true;
            const uint8_t* const base = chunk.data();
            for (SecretForm& f : forms) {
                const uint8_t* p = base;
                const uint8_t* const stop = base + got;
                while (static_cast<size_t>(stop - p) >= f.bytes.size()) {
                    const void* hit = ::memmem(p, static_cast<size_t>(stop - p), f.bytes.data(), f.bytes.size());
                    if (hit == nullptr) break;
                    const auto* found = static_cast<const uint8_t*>(hit);
                    const unsigned long long address = at + static_cast<unsigned long long>(found - base);
                    // In this very process: the forms' own bytes, and the chunk read into.
                    bool own = self && within(address, chunk.data(), chunk.size());
                    for (const SecretForm& g : forms) {
                        own = own || (self && within(address, g.bytes.data(), g.bytes.size()));
                    }
                    if (!own && address + f.bytes.size() > seenUpTo) ++f.places;
                    p = found + 1;
                }
            }
            seenUpTo = at + static_cast<size_t>(got);
            if (seenUpTo >= end) break;
            // The next chunk starts early enough to see a form that straddles the two.
            const size_t step = static_cast<size_t>(got) - std::min(static_cast<size_t>(got), longest - 1);
            if (step == 0) break;
            at += step;
        }
    }
    ::close(mem);
    return read;
}

// The forms found, one "<what>: <places>" a line; empty when none was.
inline std::string formsFound(const std::vector<SecretForm>& forms) {
    std::string said;
    for (const SecretForm& f : forms) {
        if (f.places > 0) said += f.what + ": " + std::to_string(f.places) + "\n";
    }
    return said;
}

inline size_t placesOf(const std::vector<SecretForm>& forms, const std::string& what) {
    for (const SecretForm& f : forms) {
        if (f.what == what) return f.places;
    }
    return 0;
}

}  // namespace vxtest
