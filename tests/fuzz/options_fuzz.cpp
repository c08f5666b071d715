// "options.bin": the record read from the cloud, then applied to the window as at start-up.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/shell.h"
#include "online/service.h"
#include "platform/window.h"

namespace {

// The one cloud file, in memory.
class OneFileCloud final : public online::IOnlineService {
public:
    uint64_t userId() const override { return 1; }
    std::string userName() const override { return "fuzz"; }
    bool fileExists(const std::string& name) override { return files.count(name) != 0; }
    // The existence test comes first because files[name] would insert an empty entry, and a
    // missing file would exist from then on.
    uint64_t fileSize(const std::string& name) override { return fileExists(name) ? files[name].size() : 0; }
    size_t fileRead(const std::string& name, void* data, size_t size) override {
        if (!fileExists(name)) return 0;
        // Never more than the caller's room; with a shorter file the rest of the buffer is left as
        // it was, and only the returned count tells.
        const size_t n = std::min(size, files[name].size());
        std::copy_n(files[name].begin(), n, static_cast<uint8_t*>(data));
        return n;
    }
    bool fileWrite(const std::string& name, const void* data, size_t size) override {
        const auto* bytes = static_cast<const uint8_t*>(data);
        files[name].assign(bytes, bytes + size);
        return true;
    }
    // The callback is dropped, which is why runCallbacks has nothing to do.
    void postCallback(std::function<void()>) override {}
    void runCallbacks() override {}

    std::map<std::string, std::vector<uint8_t>> files;
};

class FakeWindow final : public platform::IMainWindow {
public:
    // Reports what setClientSize last stored, so a resize by the shell can be read back.
    void clientSize(int& w, int& h) const override {
        w = width;
        h = height;
    }
    void setClientSize(int w, int h) override {
        width = w;
        height = h;
    }
    // A large screen, so a scale the file asks for is clamped by the window's own rule only.
    void largestClientSize(int& w, int& h) const override {
        w = 3840;
        h = 2400;
    }
    void position(int& px, int& py) const override { px = py = 0; }
    void setPosition(int, int) override {}
    void setMenuBarShown(bool) override {}
    bool menuBarShown() const override { return true; }
    void setFullscreen(bool) override {}
    bool minimized() const override { return false; }
    void showCursor(int) override {}

    int width = 640, height = 400;
};

bool openNothing(const char*) { return true; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OneFileCloud cloud;
    // The input must be in the cloud, and the cloud set as the service, before the block below
    // creates the options and the shell.
    cloud.files[Options::kFileName].assign(data, data + size);
    online::setService(&cloud);
    {
        Options options;
        currentOptions = &options;
        FakeWindow window;
        app::Shell shell(window, &openNothing);
        shell.applyOptionsToMenu();
        // The pointer is to a local of this block and must not outlive it. The service is reset
        // only after the block, so it is still there while the shell, the window and the options
        // are destroyed.
        currentOptions = nullptr;
    }
    online::setService(nullptr);
    return 0;
}
