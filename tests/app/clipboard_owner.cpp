/*
 * Serves one fixed text as an X selection owner, answering each request by writing a property on
 * the asker's window and then sending it a notification. The constructor claims the selection
 * before it starts the thread that runs answer(), and from then on that thread alone uses the
 * connection until the destructor has set stop_ and joined it. If the display cannot be opened, no
 * thread starts and owned() stays false.
 */
#include "tests/app/clipboard_owner.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>

namespace vxtest {

struct ClipboardOwner::X {
    ::Display* display = nullptr;
    ::Window window = 0;
    Atom clipboard = 0, utf8 = 0, targets = 0;
};

ClipboardOwner::ClipboardOwner(const std::string& display, std::string text)
    : text_(std::move(text)), x_(std::make_unique<X>()) {
    X& x = *x_;
    x.display = XOpenDisplay(display.c_str());
    if (x.display == nullptr) return;
    // Never mapped: it only holds the selection. Selection events reach an owner without
    // XSelectInput.
    x.window = XCreateSimpleWindow(x.display, DefaultRootWindow(x.display), 0, 0, 1, 1, 0, 0, 0);
    x.clipboard = XInternAtom(x.display, "CLIPBOARD", False);
    x.utf8 = XInternAtom(x.display, "UTF8_STRING", False);
    x.targets = XInternAtom(x.display, "TARGETS", False);
    XSetSelectionOwner(x.display, x.clipboard, x.window, CurrentTime);
    // This asks the server and waits for its reply, so the claim above has been handled by then.
    owned_ = XGetSelectionOwner(x.display, x.clipboard) == x.window;
    XFlush(x.display);
    thread_ = std::thread([this] { answer(); });
}

ClipboardOwner::~ClipboardOwner() {
    stop_.store(true);
    // Joined before the display is closed, since answer() may still be using it.
    if (thread_.joinable()) thread_.join();
    if (x_->display != nullptr) {
        XDestroyWindow(x_->display, x_->window);
        XCloseDisplay(x_->display);
    }
}

void ClipboardOwner::answer() {
    X& x = *x_;
    while (!stop_.load()) {
        // XPending does not block, so stop_ is looked at again once the queue is empty.
        while (XPending(x.display) > 0) {
            XEvent event;
            XNextEvent(x.display, &event);
            if (event.type == SelectionClear) {
                // A program that did not get the text within its wait (SDL waits a second, which a
                // loaded machine can take) puts an empty text of its own on the clipboard; a
                // person would copy theirs again, and so does the owner.
                XSetSelectionOwner(x.display, x.clipboard, x.window, CurrentTime);
                XFlush(x.display);
                continue;
            }
            if (event.type != SelectionRequest) continue;
            const XSelectionRequestEvent& r = event.xselectionrequest;
            XSelectionEvent reply{};
            reply.type = SelectionNotify;
            reply.display = r.display;
            reply.requestor = r.requestor;
            reply.selection = r.selection;
            reply.target = r.target;
            reply.time = r.time;
            // None tells the asker it was refused; it stays so for a target other than the three
            // offered.
            reply.property = None;
            // Older clients name no property; by convention the target's atom then serves as one.
            const Atom property = r.property != None ? r.property : r.target;
            if (r.target == x.targets) {
                const Atom offered[] = {x.targets, x.utf8, XA_STRING};
                // Xlib takes format 32 data as an array of longs, which Atom is, and counts items:
                // 3, not bytes.
                XChangeProperty(x.display, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(offered), 3);
                reply.property = property;
            } else if (r.target == x.utf8 || r.target == XA_STRING) {
                XChangeProperty(x.display, r.requestor, property, r.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(text_.data()), static_cast<int>(text_.size()));
                reply.property = property;
            }
            // With an event mask of 0 the event goes to the client that created the requestor
            // window.
            XSendEvent(x.display, r.requestor, True, 0, reinterpret_cast<XEvent*>(&reply));
            XFlush(x.display);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace vxtest
