/*
 * Shows timed subtitles, from a file of records to outlined text in the window. Queued ids wait in
 * `pending_`; updateSubtitles takes one when nothing is shown, lays it out without holding the
 * lock, and appends its entries of one or two lines to `shown_`. Only the head of `shown_` counts
 * down and is drawn by renderSubtitles. `lock_` guards the queues and the two counters, so
 * showing, clearing and skipping may come from other threads. Meshes are released on the main
 * thread, so other threads park theirs in `retired_` until the next update or render, which both
 * belong on the main thread.
 */
#include "text/subtitles.h"

#include <algorithm>
#include <cmath>

#include "platform/file_loader.h"
#include "platform/paths.h"
#include "render/display.h"
#include "render/font.h"
#include "render/overlay.h"
#include "runtime/log.h"
#include "text/little_endian.h"
#include "text/localisation.h"

Subtitles* subtitles = nullptr;

namespace {

// Two int32 fields: the key width in UTF-16 units and the record count.
constexpr size_t kSubtitlesHeaderBytes = 8;
// Positions in the data refer to a picture of this size and are scaled to the window.
constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 200;

// A position in window pixels, truncated toward zero; entries hold any int32, so the scaled value
// is kept within a range that converts safely.
int32_t toPixel(float value) {
    // Only NaN differs from itself. It would pass through the clamp, and converting it to an
    // integer is undefined.
    if (!(value == value)) return 0;
    return static_cast<int32_t>(std::clamp(value, -1.0e8f, 1.0e8f));
}

// Advance of the character at i plus the kerning with the next one.
int64_t characterAmount(const BitmapFontFile* font, std::u16string_view text, size_t i) {
    if (font == nullptr) return 0;
    const Glyph* g = findGlyph(*font, text[i]);
    if (g == nullptr) return 0;
    int64_t amount = g->xadvance;
    // The pair's kerning is charged to its first character: with an advance of 10 and a kerning of
    // -2, 'A' before 'V' counts 8.
    if (i + 1 < text.size()) amount += kerning(*font, text[i], text[i + 1]);
    return amount;
}

int32_t clampWidth(int64_t width) {
    return static_cast<int32_t>(std::clamp<int64_t>(width, INT32_MIN, INT32_MAX));
}

}  // namespace

// Greedy wrapping: characters are added until one would pass `maxWidth`, then the line ends at its
// last space, or before that character if it has none. With characters 10 wide and a limit of 50,
// "AB CD EF" gives "AB CD" (50) and "EF" (20). Sums are 64-bit so that long texts cannot wrap
// them. Without a font each character measures 0.
std::vector<WrappedLine> wrapText(std::u16string_view text, int32_t maxWidth,
                                  const FontRecord* font) {
    const BitmapFontFile* file = font != nullptr ? &font->file : nullptr;
    std::vector<WrappedLine> lines;
    size_t lineStart = 0;
    int64_t width = 0;
    bool hasSpace = false;
    size_t lastSpace = 0;
    int64_t widthAtSpace = 0;

    auto emit = [&](size_t end, int64_t lineWidth) {
        lines.push_back({std::u16string(text.substr(lineStart, end - lineStart)),
                         clampWidth(lineWidth)});
    };
    auto startLine = [&](size_t at) {
        lineStart = at;
        width = 0;
        hasSpace = false;
    };

    size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        // A forced break also emits an empty line: "A||B" gives "A", "" and "B".
        if (c == u'\n' || c == u'|') {
            emit(i, width);
            startLine(i + 1);
            i = lineStart;
            continue;
        }
        // Noted before the width test, so a space that itself overflows can end the line where it
        // stands. The width kept excludes the space.
        if (c == u' ') {
            hasSpace = true;
            lastSpace = i;
            widthAtSpace = width;
        }
        const int64_t amount = characterAmount(file, text, i);
        if (width + amount > maxWidth) {
            if (hasSpace) {
                emit(lastSpace, widthAtSpace);
                // The space belongs to neither line. Starting past it also guarantees progress.
                startLine(lastSpace + 1);
                i = lineStart;  // the characters after the space are measured again
                continue;
            }
            // `i` stays put, so the character that did not fit is measured again as the first of
            // the next line: at a limit of 25, "ABCDE" with characters 10 wide gives "AB", "CD",
            // "E".
            if (i > lineStart) {
                emit(i, width);
                startLine(i);
                continue;
            }
            // A single character wider than the line stands on a line of its own.
        }
        width += amount;
        ++i;
    }
    // A text that ends in a break has no width left here and gets no extra empty line.
    if (width > 0) emit(text.size(), width);
    return lines;
}

int subtitleFontIndex(int32_t windowWidth) {
    // One font step per 320 pixels of width: 640 to 959 gives 2, widths under 640 give 1, and 1920
    // or more gives 6.
    return std::clamp(windowWidth / kPictureWidth, 1, 6);
}

// Both callbacks look up the display on each call, so the host may be built before the display
// exists. Without one, the size passed in is left unchanged and nothing is drawn.
SubtitleHost displaySubtitleHost(std::function<bool()> enabled) {
    SubtitleHost host;
    host.enabled = std::move(enabled);
    host.windowSize = [](int32_t& width, int32_t& height) {
        if (theDisplay == nullptr) return;
        width = theDisplay->windowWidth;
        height = theDisplay->windowHeight;
    };
    host.drawOutlined = [](int32_t x, int32_t y, const TextMesh& mesh) {
        static constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        if (theDisplay == nullptr) return;
        drawTextOutlined(*theDisplay, static_cast<float>(x), static_cast<float>(y), kWhite, mesh);
    };
    return host;
}

// The constructing thread becomes the main thread for mesh release. The font cache has to be set
// up beforehand, as fonts are fetched only here; the pointers are kept, so the records must stay
// alive while subtitles use them.
Subtitles::Subtitles(SubtitleHost host)
    : host_(std::move(host)), mainThread_(std::this_thread::get_id()) {
    loadSubtitles("subtitles.bin");
    static const char* const kSizes[6] = {"12", "24", "36", "48", "60", "72"};
    for (int i = 1; i <= 6; ++i) {
        const std::string name = "subtitle" + std::to_string(i);
        const std::string file = std::string("fntVerdana") + kSizes[i - 1];
        if (fontCache != nullptr) {
            fontCache->loadFont(name, file + ".fnt", file + "_0.png");
            fonts_[static_cast<size_t>(i)] = fontCache->find(name);
        }
    }
}

Subtitles::~Subtitles() {
    // Both queues can own meshes, while pending ids own nothing. This has to run on the main
    // thread, like the other releases.
    std::lock_guard<std::mutex> guard(lock_);
    freeMeshes(shown_);
    freeMeshes(retired_);
    pending_.clear();
}

bool Subtitles::loadSubtitles(const std::string& fileName) {
    std::vector<uint8_t> bytes;
    IFileLoader* files = fileLoader();
    if (files == nullptr || !files->readDataFile(fileName, bytes)) {
        Sim68k::logMessage("subtitles: cannot read \"%s\"; no subtitle will show",
                           lookedUpName(fileName).c_str());
        return false;
    }
    std::string error;
    if (!loadFromBytes(bytes, error)) {
        Sim68k::logMessage("subtitles: \"%s\" refused: %s", lookedUpName(fileName).c_str(),
                           error.c_str());
        return false;
    }
    return true;
}

bool Subtitles::loadFromBytes(std::span<const uint8_t> bytes, std::string& error) {
    if (bytes.size() > kMaxSubtitleFileBytes) {
        error = "file of " + std::to_string(bytes.size()) + " bytes is larger than " +
                std::to_string(kMaxSubtitleFileBytes);
        return false;
    }
    if (bytes.size() < kSubtitlesHeaderBytes) {
        error = "truncated: " + std::to_string(bytes.size()) + " bytes, shorter than the header";
        return false;
    }
    const int32_t keyLength = readLittleInt32(bytes.data());
    const int32_t count = readLittleInt32(bytes.data() + 4);
    if (keyLength < 0 || count < 0) {
        error = "negative key length or record count in the header";
        return false;
    }
    // With keys of 12 units and 3 records: 16 + 24 = 40 bytes each, 128 with the header. The
    // largest int32 values give a total near 2^63, so the sum cannot wrap 64 bits.
    const uint64_t recordBytes = 16 + 2 * static_cast<uint64_t>(keyLength);
    const uint64_t totalBytes = kSubtitlesHeaderBytes + recordBytes * static_cast<uint64_t>(count);
    if (totalBytes > bytes.size()) {
        error = "truncated: the header promises " + std::to_string(totalBytes) +
                " bytes, the file has " + std::to_string(bytes.size());
        return false;
    }
    if (totalBytes < bytes.size()) {
        error = "oversized: " + std::to_string(bytes.size() - totalBytes) +
                " bytes follow the last record";
        return false;
    }

    std::map<int32_t, SubtitleEntry> entries;
    const uint8_t* p = bytes.data() + kSubtitlesHeaderBytes;
    for (int32_t r = 0; r < count; ++r, p += recordBytes) {
        SubtitleEntry entry;
        const int32_t id = readLittleInt32(p);
        entry.durationMs = readLittleInt32(p + 4);
        entry.x = readLittleInt32(p + 8);
        entry.y = readLittleInt32(p + 12);
        for (int32_t u = 0; u < keyLength; ++u) {
            // The key follows four int32 fields: id, duration, x and y.
            const auto unit = static_cast<char16_t>(p[16 + 2 * u] | p[17 + 2 * u] << 8);
            if (unit == 0) break;
            entry.key.push_back(unit);
        }
        // For a repeated id the last record wins.
        entries[id] = std::move(entry);
    }
    // layoutSubtitle reads the entries without the lock, so a load must not overlap an update.
    entries_ = std::move(entries);
    return true;
}

void Subtitles::showSubtitle(int32_t id, bool clearFirst) {
    if (!host_.enabled || !host_.enabled()) return;
    // Clears even when the id turns out to be unknown and nothing is queued.
    if (clearFirst) clearSubtitles();
    queueSubtitle(id);
}

// Does not ask whether subtitles are enabled; showSubtitle does that. An id queued twice is shown
// twice.
bool Subtitles::queueSubtitle(int32_t id) {
    if (!hasEntry(id)) return false;
    std::lock_guard<std::mutex> guard(lock_);
    pending_.push_back(id);
    return true;
}

void Subtitles::clearSubtitles() {
    std::deque<ShownSubtitle> removed;
    {
        std::lock_guard<std::mutex> guard(lock_);
        removed.swap(shown_);
        pending_.clear();
        // Tells an update that is between taking an id and storing its layout to drop the result,
        // since that id is in neither queue.
        ++clears_;
        if (!onMainThread()) {
            for (auto& entry : removed) retired_.push_back(std::move(entry));
            return;
        }
    }
    // Done after unlocking, so other threads need not wait for the release.
    freeMeshes(removed);
}

void Subtitles::skipSubtitleMarkers() {
    std::deque<ShownSubtitle> removed;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Removes only the hints at the front, including each entry of a hint that was split over
        // several; one behind another subtitle stays.
        while (!shown_.empty() && shown_.front().id == kPasswordHintSubtitle) {
            removed.push_back(std::move(shown_.front()));
            shown_.pop_front();
        }
        while (!pending_.empty() && pending_.front() == kPasswordHintSubtitle) {
            pending_.pop_front();
        }
        // Counted even when nothing was removed, because a hint may be in the middle of its
        // layout.
        ++markerSkips_;
        if (!onMainThread()) {
            for (auto& entry : removed) retired_.push_back(std::move(entry));
            return;
        }
    }
    freeMeshes(removed);
}

void Subtitles::updateSubtitles(float seconds) {
    freeRetired();
    std::deque<ShownSubtitle> expired;
    bool takeNext = false;
    int32_t id = 0;
    uint64_t clearsBefore = 0;
    uint64_t skipsBefore = 0;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (!shown_.empty()) {
            ShownSubtitle& head = shown_.front();
            head.remainingSeconds -= seconds;
            // Exactly 0 still shows: 1.0 s with steps of 0.5 expires on the third update. At most
            // one entry expires per call, and its overshoot is not charged to the next.
            if (head.remainingSeconds < 0.0f) {
                expired.push_back(std::move(head));
                shown_.pop_front();
            }
        }
        // Checked after the expiry, so the next subtitle can follow in the same update.
        if (shown_.empty() && !pending_.empty()) {
            takeNext = true;
            id = pending_.front();
            pending_.pop_front();
            // Read under the same lock that removes the id, so a later clear or skip shows up as a
            // changed counter.
            clearsBefore = clears_;
            skipsBefore = markerSkips_;
        }
    }
    freeMeshes(expired);
    if (!takeNext) return;

    std::deque<ShownSubtitle> laidOut;
    for (auto& entry : layoutSubtitle(id)) laidOut.push_back(std::move(entry));
    {
        std::lock_guard<std::mutex> guard(lock_);
        // A clear (or, for the hint, a skip) that came while the layout ran removes it too.
        const bool cleared = clears_ != clearsBefore ||
                             (id == kPasswordHintSubtitle && markerSkips_ != skipsBefore);
        if (!cleared) {
            for (auto& entry : laidOut) shown_.push_back(std::move(entry));
            return;
        }
    }
    freeMeshes(laidOut);
}

std::vector<ShownSubtitle> Subtitles::layoutSubtitle(int32_t id) const {
    std::vector<ShownSubtitle> result;
    const auto found = entries_.find(id);
    if (found == entries_.end()) return result;
    const SubtitleEntry& entry = found->second;

    // Used as they are when the host reports no size.
    int32_t windowWidth = kPictureWidth;
    int32_t windowHeight = kPictureHeight;
    if (host_.windowSize) host_.windowSize(windowWidth, windowHeight);

    // Looked up at layout time, so a language change also affects ids already queued.
    const std::u16string& text =
        localisation != nullptr ? localisation->localise(entry.key) : localisationError();
    const FontRecord* lineFont = fonts_[static_cast<size_t>(subtitleFontIndex(windowWidth))];
    const std::vector<WrappedLine> lines = wrapText(text, windowWidth - 10, lineFont);
    // The id is used up without showing anything.
    if (lines.empty()) return result;

    // Rounded up, with the duration shared equally: 5 lines make 3 entries, and 6000 ms gives each
    // 2 seconds.
    const size_t pairs = (lines.size() + 1) / 2;
    const int32_t half = windowWidth / 2;
    const float scaleX = static_cast<float>(windowWidth) / static_cast<float>(kPictureWidth);
    const float scaleY = static_cast<float>(windowHeight) / static_cast<float>(kPictureHeight);
    const float seconds = static_cast<float>(entry.durationMs) / 1000.0f / static_cast<float>(pairs);

    auto placeLine = [&](ShownSubtitleLine& line, const WrappedLine& wrapped, int row) {
        line.mesh = std::make_unique<TextMesh>();
        line.mesh->font = lineFont;
        buildTextMesh(*line.mesh, wrapped.text);
        line.text = wrapped.text;
        line.x = entry.x == -1 ? half - wrapped.width / 2
                               : toPixel(static_cast<float>(entry.x) * scaleX);
        line.y = entry.y == -1 ? toPixel((row == 0 ? 160.0f : 180.0f) * scaleY)
                               : toPixel((static_cast<float>(entry.y) + (row == 0 ? 0.0f : 20.0f)) *
                                         scaleY);
    };

    for (size_t p = 0; p < pairs; ++p) {
        ShownSubtitle shown;
        shown.id = id;
        shown.remainingSeconds = seconds;
        placeLine(shown.lines[0], lines[2 * p], 0);
        // With an odd number of lines the last entry's second line has no mesh, which drawing
        // skips.
        if (2 * p + 1 < lines.size()) placeLine(shown.lines[1], lines[2 * p + 1], 1);
        result.push_back(std::move(shown));
    }
    return result;
}

void Subtitles::renderSubtitles() {
    freeRetired();
    struct Draw {
        const TextMesh* mesh;
        int32_t x, y;
    };
    // Pointers and positions are copied under the lock and drawn after it. If another thread
    // clears meanwhile, the meshes move to `retired_` by pointer, so their addresses stay valid.
    Draw draws[2];
    int count = 0;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (shown_.empty()) return;
        for (const ShownSubtitleLine& line : shown_.front().lines) {
            if (line.mesh) draws[count++] = {line.mesh.get(), line.x, line.y};
        }
    }
    // Meshes are freed only on this thread, so they outlive the lock for this draw.
    if (!host_.drawOutlined) return;
    for (int i = 0; i < count; ++i) host_.drawOutlined(draws[i].x, draws[i].y, *draws[i].mesh);
}

const FontRecord* Subtitles::font(int index) const {
    if (index < 1 || index > 6) return nullptr;
    return fonts_[static_cast<size_t>(index)];
}

std::vector<int32_t> Subtitles::pendingIds() const {
    std::lock_guard<std::mutex> guard(lock_);
    return {pending_.begin(), pending_.end()};
}

// Returns copies, so the caller can read them without the lock. A line without a mesh reports zero
// width, vertices and buffer.
std::vector<Subtitles::ShownView> Subtitles::shownEntries() const {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<ShownView> views;
    for (const ShownSubtitle& entry : shown_) {
        ShownView view{};
        view.id = entry.id;
        view.remainingSeconds = entry.remainingSeconds;
        for (size_t i = 0; i < 2; ++i) {
            const ShownSubtitleLine& line = entry.lines[i];
            view.lines[i] = {line.mesh != nullptr,
                             line.x,
                             line.y,
                             line.text,
                             line.mesh ? line.mesh->width : 0,
                             line.mesh ? line.mesh->vertexCount : 0,
                             line.mesh ? line.mesh->vertexBuffer : 0};
        }
        views.push_back(std::move(view));
    }
    return views;
}

void Subtitles::freeRetired() {
    std::deque<ShownSubtitle> retired;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Taking the whole queue at once keeps the lock short; meshes retired after this wait for
        // the next call.
        retired.swap(retired_);
    }
    freeMeshes(retired);
}

// The caller must be on the main thread and either own the queue, as with the local ones here, or
// hold the lock, as the destructor does. Each mesh is released before its object is destroyed.
void Subtitles::freeMeshes(std::deque<ShownSubtitle>& entries) {
    for (ShownSubtitle& entry : entries) {
        for (ShownSubtitleLine& line : entry.lines) {
            if (line.mesh) releaseTextMesh(*line.mesh);
            line.mesh.reset();
        }
    }
    entries.clear();
}
