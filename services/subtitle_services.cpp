#include "services/subtitle_services.h"

#include <array>
#include <utility>

#include "input/joystick_simulator.h"
#include "runtime/machine.h"
#include "text/subtitles.h"

namespace services {

int32_t lastShopCaption = -1;

namespace {

// Sound effect -> subtitle of what it says.
constexpr std::pair<uint16_t, int32_t> kSampleSubtitles[] = {
    {27, 5},   {28, 2},   {39, 9},   {40, 4},   {46, 14},  {47, 12},  {49, 13},
    {60, 8},   {61, 3},   {62, 1},   {63, 6},   {64, 17},  {65, 7},   {67, 22},
    {68, 21},  {69, 20},  {70, 19},  {71, 18},  {72, 16},  {73, 11},  {77, 15},
    {78, 10},  {115, 5},  {116, 5},  {117, 5},
};

// The game keeps its text-page pointers in these longs; a page with subtitles is recognised by
// the first of them that holds it.
struct TextPageRow {
    uint32_t pointerAt;
    int32_t first;
    int32_t second;  // -1 for a page with one subtitle
};
constexpr TextPageRow kTextPages[] = {
    {0x85DBA, 37, -1}, {0x85DDE, 38, -1}, {0x85DE2, 39, -1}, {0x85DF2, 40, -1},
    {0x85DCE, 41, 42}, {0x85DD2, 43, 44}, {0x85DD6, 45, 46}, {0x85DC6, 47, 48},
    {0x85DCA, 49, 50}, {0x85DDA, 51, 52},
};

// Intro script command word -> subtitle of its picture.
constexpr std::pair<uint16_t, int32_t> kIntroPictures[] = {{0x0901, 53}, {0x0909, 135}};

// The shop's item captions in address order; the first is subtitle 74.
constexpr int32_t kFirstShopCaptionSubtitle = 74;
constexpr std::array<uint32_t, 32> kShopCaptions = {
    0x88D56, 0x88D65, 0x88D74, 0x88D83, 0x88D8B, 0x88D94, 0x88D9C, 0x88DA5,
    0x88DBB, 0x88DCF, 0x88DD6, 0x88DEC, 0x88DF3, 0x88E02, 0x88E08, 0x88E1A,
    0x88E2C, 0x88E3A, 0x88E4D, 0x88E56, 0x88E66, 0x88E74, 0x88E89, 0x88E93,
    0x88EA3, 0x88EAE, 0x88EC1, 0x88ED5, 0x88EE9, 0x88EFD, 0x88F11, 0x88F24,
};

uint16_t lowWord(int32_t value) { return static_cast<uint16_t>(value); }

}  // namespace

int32_t sampleSubtitle(uint16_t effect) {
    for (const auto& [number, id] : kSampleSubtitles) {
        if (number == effect) return id;
    }
    return -1;
}

int32_t shopCaptionSubtitle(uint32_t caption) {
    for (size_t i = 0; i < kShopCaptions.size(); ++i) {
        if (kShopCaptions[i] == caption) return kFirstShopCaptionSubtitle + static_cast<int32_t>(i);
    }
    return -1;
}

void showGameSubtitle(int32_t id, bool clearFirst) {
    if (subtitles == nullptr) return;
    subtitles->showSubtitle(id, clearFirst);
}

void svcShowSubtitle(uint32_t) {
    // While a host menu owns the input, its screen covers the game's: the game's prompts would
    // caption something nobody sees.
    if (joystickSimulator == nullptr) return;
    const SimulatorMode mode = joystickSimulator->mode.load();
    if (mode != SimulatorMode::Active && mode != SimulatorMode::ActiveLatched) return;
    const int32_t d0 = Sim68k::D(0).value;
    const bool queueBehind = (static_cast<uint32_t>(d0) & 0x10000u) != 0;
    showGameSubtitle(lowWord(d0), !queueBehind);
}

void svcSampleSubtitle(uint32_t) {
    const int32_t id = sampleSubtitle(lowWord(Sim68k::D(1).value));
    if (id >= 0) showGameSubtitle(id, false);
}

void svcTextPageSubtitle(uint32_t) {
    const uint32_t page = static_cast<uint32_t>(Sim68k::A(0).value);
    for (const TextPageRow& row : kTextPages) {
        if (Sim68k::readLong(row.pointerAt) != page) continue;
        showGameSubtitle(row.first, false);
        if (row.second >= 0) showGameSubtitle(row.second, false);
        return;
    }
}

void svcIntroPictureSubtitle(uint32_t) {
    const uint16_t command = Sim68k::readWord(static_cast<uint32_t>(Sim68k::A(6).value));
    for (const auto& [word, id] : kIntroPictures) {
        if (word == command) showGameSubtitle(id, false);
    }
}

void svcShopCaptionSubtitle(uint32_t) {
    // The shop redraws the title of the item under the cursor again and again; only a change of
    // item speaks.
    const int32_t id = shopCaptionSubtitle(static_cast<uint32_t>(Sim68k::A(3).value));
    if (id == lastShopCaption) return;
    lastShopCaption = id;
    if (id >= 0) showGameSubtitle(id, true);
}

void svcPasswordCursorMoved(uint32_t) {
    const uint16_t x = lowWord(Sim68k::D(6).value);
    const uint16_t y = lowWord(Sim68k::D(7).value);
    if (x == kPasswordHintX && y == kPasswordHintY) {
        showGameSubtitle(kPasswordHintSubtitle, true);
        return;
    }
    // The hint belongs to that one position; once the cursor leaves, a hint not yet read goes.
    // Dropping it shows nothing, so it is done whatever the subtitle option says.
    if (subtitles != nullptr) subtitles->skipSubtitleMarkers();
}

void resetSubtitleServices() { lastShopCaption = -1; }

}  // namespace services
