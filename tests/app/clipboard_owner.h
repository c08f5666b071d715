// Another program's text on an X server's clipboard, for a test to paste: it owns the CLIPBOARD
// selection and hands the text to whoever asks, on a connection and a thread of its own. It takes
// the selection back whenever another client takes it.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace vxtest {

class ClipboardOwner {
public:
    ClipboardOwner(const std::string& display, std::string text);
    ~ClipboardOwner();
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;
    // Whether the server gave it the selection.
    bool owned() const { return owned_; }

    struct X;

private:
    void answer();

    std::string text_;
    std::unique_ptr<X> x_;
    bool owned_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace vxtest
