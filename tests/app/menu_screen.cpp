#include "tests/app/menu_screen.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <thread>
#include <utility>

#include "tests/app/synthetic_data_folder.h"

namespace vxtest {

namespace {
using Clock = std::chrono::steady_clock;
}  // namespace

MenuScreen::MenuScreen(XSession::Picture p) : picture(std::move(p)) {
    scale = picture.width / 320;
    top = picture.height - 200 * scale;
}

// The window shows the composed picture a little darker than it was composed (the sheet's blue
// 200 as 198), so the cell and row are read at the scale the blue gives.
int MenuScreen::cell(int x, int y) const {
    if (!usable() || x < 0 || x >= 320 || y < 0 || y >= 200) return -1;
    const uint32_t p = picture.at(x * scale + scale / 2, top + y * scale + scale / 2);
    const double r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if (b < 185 || b > 201) return -1;
    const double k = b / 200.0;
    const int c = static_cast<int>(r / (5 * k) + 0.5);
    const int row = static_cast<int>(g / (60 * k) + 0.5);
    if (std::abs(r - 5 * c * k) > 2 || std::abs(g - 60 * row * k) > 2) return -1;
    if (c >= syntheticdata::kSheetCells || row >= syntheticdata::kSheetRows) return -1;
    return c;
}

namespace {
// The run of cells on picture row y, a glyph (16 columns) apart, from the first one on the left.
std::string rowText(const MenuScreen& s, int y) {
    int left = 0;
    while (left < 320 && s.cell(left, y) < 0) ++left;
    std::string text;
    for (int x = left + 8; x < 320; x += 16) {
        const int c = s.cell(x, y);
        if (c < 0) break;
        text += syntheticdata::sheetCharacter(c);
    }
    return text;
}
}  // namespace

std::string MenuScreen::line(int y) const { return usable() ? rowText(*this, y + 8) : std::string(); }

std::vector<std::string> MenuScreen::lines() const {
    std::vector<std::string> all;
    if (!usable()) return all;
    std::string previous;
    for (int y = 0; y < 200; ++y) {
        std::string text = rowText(*this, y);
        if (!text.empty() && text != previous) all.push_back(text);
        previous = std::move(text);
    }
    return all;
}

bool MenuScreen::shows(const std::string& text) const {
    const std::vector<std::string> all = lines();
    return std::any_of(all.begin(), all.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

std::string MenuScreen::marked() const {
    for (const std::string& l : lines()) {
        if (l.size() >= 2 && l.front() == '>' && l.back() == '<') return l.substr(1, l.size() - 2);
    }
    return {};
}

std::string MenuScreen::describe() const {
    std::string out;
    for (const std::string& l : lines()) out += "[" + l + "] ";
    return out.empty() ? "no menu text" : out;
}

bool MenuScreen::samePictureAs(const MenuScreen& other) const {
    if (!usable() || picture.width != other.picture.width || picture.height != other.picture.height ||
        top != other.top) {
        return false;
    }
    const size_t from = static_cast<size_t>(top) * static_cast<size_t>(picture.width);
    return std::equal(picture.pixels.begin() + static_cast<std::ptrdiff_t>(from), picture.pixels.end(),
                      other.picture.pixels.begin() + static_cast<std::ptrdiff_t>(from));
}

std::vector<char> plainOptions() {
    std::vector<char> o(24, 0);
    const char head[] = {'Q', 'V', 'O', 'P', 2, 0, 0, 0};
    std::copy(std::begin(head), std::end(head), o.begin());
    o[14] = 1;
    o[15] = 1;
    o[20] = 2;
    return o;
}

bool MenuDriver::waitFor(const std::function<bool(const MenuScreen&)>& done, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (done(screen())) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

void MenuDriver::hold(const std::string& keys, std::chrono::milliseconds down) {
    x_.focus(window_);
    std::vector<std::string> chord;
    for (size_t start = 0;;) {
        const size_t plus = keys.find('+', start);
        chord.push_back(keys.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    for (const std::string& key : chord) x_.press(key);
    std::this_thread::sleep_for(down);
    for (auto key = chord.rbegin(); key != chord.rend(); ++key) x_.release(*key);
}

void MenuDriver::holdAndSettle(const std::string& keys, std::chrono::milliseconds limit) {
    const MenuScreen before = screen();
    const std::vector<std::string> text = before.lines();
    hold(keys);
    // A menu's picture can change before the key has acted (it was still fading in, say); read
    // again then, a starved program's menu still shows what it did, and the key would be sent a
    // second time, to choose on the next menu. So where the screen shows menu text, what the key
    // changes is that text.
    waitFor([&](const MenuScreen& now) { return text.empty() ? !now.samePictureAs(before) : now.lines() != text; },
            limit);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

bool MenuDriver::drive(const std::function<std::string(const MenuScreen&)>& step, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        const std::string key = step(screen());
        if (key.empty()) return true;
        if (key == "wait") {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        } else {
            holdAndSettle(key);
        }
    }
    return false;
}

bool MenuDriver::markItem(const std::string& item, const std::string& key, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        const std::string before = screen().marked();
        if (before == item) return true;
        if (before.empty()) {  // no menu yet, or one fading in or out
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            continue;
        }
        hold(key);
        // A press the menu did not see costs a wait; one pressed again before the first showed
        // would move the mark past the item.
        waitFor([&](const MenuScreen& now) { return now.marked() != before; }, std::chrono::seconds(8));
    }
    return false;
}

bool MenuDriver::choose(const std::string& item, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (screen().marked() != item) return true;
        hold("space");
        waitFor([&](const MenuScreen& now) { return now.marked() != item; }, std::chrono::seconds(8));
    }
    return false;
}

}  // namespace vxtest
