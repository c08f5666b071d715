// Memory that held a secret (an online lobby's, or the invitation text that carries it) is
// overwritten before it is given back: a freed buffer keeps its bytes until something else takes
// it, and a core dump or whoever may read the process's memory would find them there. A string or
// vector that grows moves its bytes to a new buffer and frees the old one, so a holder of secrets
// either reserves its room at once or takes the wiping allocator, which overwrites every buffer it
// frees.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Overwrites `size` bytes with zeros, in a way the compiler does not leave out as a store nothing
// reads.
void wipeBytes(void* data, size_t size);
// The whole of the string's buffer, not only its text, and then empties it.
void wipeText(std::string& text);

// `Underlying` gives and takes the memory (std::allocator: the heap); a test puts one in its place
// that looks at each block as it is given back.
template <class T, template <class> class Underlying = std::allocator>
struct WipingAllocator {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = WipingAllocator<U, Underlying>;
    };
    WipingAllocator() = default;
    template <class U>
    WipingAllocator(const WipingAllocator<U, Underlying>&) {}
    T* allocate(size_t n) { return Underlying<T>().allocate(n); }
    void deallocate(T* p, size_t n) {
        wipeBytes(p, n * sizeof(T));
        Underlying<T>().deallocate(p, n);
    }
    template <class U>
    bool operator==(const WipingAllocator<U, Underlying>&) const { return true; }
};

// Text that holds a secret: every buffer it leaves behind is wiped, the last one when it goes.
using SecretText = std::basic_string<char, std::char_traits<char>, WipingAllocator<char>>;
template <class T>
using SecretVector = std::vector<T, WipingAllocator<T>>;

}  // namespace platform
