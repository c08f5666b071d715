// Subtitles for the game's spoken samples, captions and some host screens: entries from
// "subtitles.bin", a queue of requested ids, layout for the window size, timing by the fixed
// tick, and drawing over everything else at the end of each frame.
//
// The queues are shared by the game thread (the host services) and the main thread (tick, layout,
// drawing, menus). One lock guards them; the layout runs outside it. Every GL object (the text
// meshes) is created and deleted on the main thread: entries that the game thread removes are
// handed to the main thread, which frees them at its next tick or frame.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "render/text_mesh.h"

struct FontRecord;

struct SubtitleEntry {
    int32_t durationMs = 0;  // total display time
    int32_t x = -1;          // picture pixels, or -1 for centred lines
    int32_t y = -1;          // picture pixels of the first line, or -1 for the default rows
    std::u16string key;      // localisation key of the text
};

struct ShownSubtitleLine {
    std::unique_ptr<TextMesh> mesh;  // null for a missing second line
    int32_t x = 0;                   // window pixels
    int32_t y = 0;
    std::u16string text;  // the line as wrapped
};

struct ShownSubtitle {
    int32_t id = 0;
    std::array<ShownSubtitleLine, 2> lines;
    float remainingSeconds = 0.0f;
};

// One line of a wrapped text and its width in font pixels, as the wrap measured it.
struct WrappedLine {
    std::u16string text;
    int32_t width = 0;
};

// Breaks a text into lines of at most `maxWidth` font pixels: at line feeds and '|', and at the
// last space before a character that no longer fits. A word without a space that is wider than
// the line is cut before the first character that does not fit.
std::vector<WrappedLine> wrapText(std::u16string_view text, int32_t maxWidth,
                                  const FontRecord* font);

// The subtitle font (1 to 6) for a window width: one per 320 pixels, the nearest for windows
// narrower than 320 or from 2240 pixels wide.
int subtitleFontIndex(int32_t windowWidth);

// The id the password-entry screen shows as its hint.
inline constexpr int32_t kPasswordHintSubtitle = 133;
// The largest "subtitles.bin" accepted.
inline constexpr size_t kMaxSubtitleFileBytes = 16u << 20;

// What the subtitles need from the application around them.
struct SubtitleHost {
    // The user's subtitle option; nothing is queued while it is off.
    std::function<bool()> enabled;
    // The window's client size in pixels.
    std::function<void(int32_t& width, int32_t& height)> windowSize;
    // Draws a mesh outlined at a window point, in opaque white (Display::drawTextOutlined).
    std::function<void(int32_t x, int32_t y, const TextMesh& mesh)> drawOutlined;
};

// The host of the program: the window size and the outlined text of the display (theDisplay),
// and the option as `enabled` reads it.
SubtitleHost displaySubtitleHost(std::function<bool()> enabled);

class Subtitles {
public:
    // Reads "subtitles.bin" and registers the six subtitle fonts in the font cache ("subtitle1"
    // from "fntVerdana12.fnt" up to "subtitle6" from "fntVerdana72.fnt"). Main thread, before the
    // game thread starts; the constructing thread is the one GL objects belong to.
    explicit Subtitles(SubtitleHost host);
    ~Subtitles();
    Subtitles(const Subtitles&) = delete;
    Subtitles& operator=(const Subtitles&) = delete;

    // Replaces the entries from a file. A missing, truncated, oversized or inconsistent file is
    // refused whole with a logged reason; the entries then stay as they were.
    bool loadSubtitles(const std::string& fileName);
    bool loadFromBytes(std::span<const uint8_t> bytes, std::string& error);

    // Queues an id (clearing first when asked) while the option is on; ids without entry are
    // ignored. Any thread.
    void showSubtitle(int32_t id, bool clearFirst);
    // The queueing step alone, for the host services that test the option themselves: appends
    // the id when it has an entry. Any thread.
    bool queueSubtitle(int32_t id);
    bool hasEntry(int32_t id) const { return entries_.count(id) != 0; }
    // Empties what is shown, then what waits. Any thread.
    void clearSubtitles();
    // Drops the password hint from the heads of both queues. Any thread.
    void skipSubtitleMarkers();

    // Counts the head down and lays out the next waiting subtitle when nothing is shown. Main
    // thread, once per fixed tick.
    void updateSubtitles(float seconds);
    // Draws the head's lines. Main thread, once per frame.
    void renderSubtitles();

    // The font used at index 1 to 6, or null when missing.
    const FontRecord* font(int index) const;

    // What is queued and shown, for the menus and for tests.
    std::vector<int32_t> pendingIds() const;
    struct ShownView {
        int32_t id;
        float remainingSeconds;
        struct Line {
            bool hasMesh;
            int32_t x, y;
            std::u16string text;
            int32_t meshWidth;
            int32_t vertexCount;
            GLuint vertexBuffer;
        } lines[2];
    };
    std::vector<ShownView> shownEntries() const;

private:
    std::vector<ShownSubtitle> layoutSubtitle(int32_t id) const;
    bool onMainThread() const { return std::this_thread::get_id() == mainThread_; }
    void freeRetired();
    static void freeMeshes(std::deque<ShownSubtitle>& entries);

    SubtitleHost host_;
    std::thread::id mainThread_;
    std::map<int32_t, SubtitleEntry> entries_;
    std::array<const FontRecord*, 7> fonts_{};  // index 1 to 6

    mutable std::mutex lock_;
    std::deque<int32_t> pending_;
    std::deque<ShownSubtitle> shown_;
    std::deque<ShownSubtitle> retired_;  // removed off the main thread, meshes still to free
    uint64_t clears_ = 0;                // counts clearSubtitles
    uint64_t markerSkips_ = 0;           // counts skipSubtitleMarkers
};

// The one subtitle service, created and destroyed by the application; null outside its lifetime.
extern Subtitles* subtitles;
