/*
 * Shows two score boards page by page, fetching rows asynchronously and drawing them at window
 * resolution. The constructor registers the object as the active screen and asks for the first
 * board; answers come through onLeaderboardScores to applyResult, which checks the tag, stores the
 * rows as texts and marks the meshes stale. renderOverlay later builds the meshes, since the font
 * depends on the window. update turns button presses into board switches and page requests, which
 * clear the old rows before asking. Leaving or destroying the screen unregisters it, so late
 * answers are dropped.
 */
#include "states/leaderboard_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "online/steam_leaderboard.h"
#include "platform/frame_timer.h"
#include "render/display.h"
#include "render/font.h"
#include "render/overlay.h"
#include "render/texture.h"
#include "states/front_end.h"
#include "states/menu_font.h"
#include "text/localisation.h"

namespace {

// The names, backgrounds and subtitle ids are parallel arrays indexed by boardIndex; keep them in
// the same order.
constexpr const char* kBoardNames[] = {"Single player", "Multiplayer"};
constexpr const char* kBackgrounds[] = {"BG_singleplayer.png", "BG_coop.png"};
constexpr int32_t kBoardSubtitles[] = {130, 131};
// renderOverlay relies on this order: 0 and 1 are the footer texts, 2 to 5 the column headings.
// The label arrays are sized by kLeaderboardRows, so changing the rows per page also changes how
// many keys are read here.
constexpr const char16_t* kLabelKeys[] = {u"ID_5005", u"ID_5006", u"ID_5001",
                                          u"ID_5002", u"ID_5003", u"ID_5004"};
constexpr const char* kPortraitNames[] = {"ranger", "gunner", "scholar",
                                          "stoker", "brawler", "alchemist"};

constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kGrey[4] = {129.0f / 255.0f, 129.0f / 255.0f, 129.0f / 255.0f, 1.0f};

LeaderboardState* activeLeaderboardState = nullptr;
// Shared by successive screens: entry s - 1 holds the font of window scale s, or null when it was
// not loaded.
std::array<FontRecord*, kWindowScales> leaderboardFonts{};

void loadLeaderboardFonts() {
    if (fontCache == nullptr) return;
    for (int32_t s = 1; s <= kWindowScales; ++s) {
        char name[16];
        char description[32];
        char image[32];
        std::snprintf(name, sizeof name, "leaderboard%d", s);
        // The font size is 9 per scale step: scale 1 reads fntArial09.fnt and scale 6 reads
        // fntArial54.fnt.
        std::snprintf(description, sizeof description, "fntArial%02d.fnt", 9 * s);
        std::snprintf(image, sizeof image, "fntArial%02d_0.png", 9 * s);
        fontCache->loadFont(name, description, image);
        leaderboardFonts[static_cast<size_t>(s - 1)] = fontCache->find(name);
    }
}

// One UTF-16 unit per byte, sign-extended as the names have always been shown.
std::u16string widen(const std::string& text) {
    std::u16string wide;
    wide.reserve(text.size());
    for (char c : text) {
        // Going through signed char gives the same result where plain char is unsigned: 0x41 stays
        // 0x0041, while 0xE9 becomes 0xFFE9.
        wide.push_back(static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(c))));
    }
    return wide;
}

std::u16string decimal(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    return widen(text);
}

float truncated(float v) { return std::trunc(v); }

}  // namespace

int32_t windowScale(const Display& display) {
    // The fallback also keeps the division below from dividing by zero.
    const int32_t width = display.pictureWidth > 0 ? display.pictureWidth : 320;
    // Whole division, then the clamp: for a 320 wide picture, a window of 1000 gives 3, one of 300
    // gives 0 and is raised to 1, and one of 2560 gives 8 and is cut to 6.
    return std::clamp(display.windowWidth / width, 1, kWindowScales);
}

const char* portraitImage(int32_t character, int32_t scale) {
    // Built once and kept, so the returned c_str pointers stay valid after the call. Edges grow by
    // 12 pixels per scale: character 1 at scale 3 is ranger36x36.png.
    static const std::array<std::array<std::string, kWindowScales>, 6> names = [] {
        std::array<std::array<std::string, kWindowScales>, 6> n;
        for (size_t c = 0; c < 6; ++c) {
            for (size_t s = 0; s < kWindowScales; ++s) {
                const int edge = 12 * static_cast<int>(s + 1);
                n[c][s] = std::string(kPortraitNames[c]) + std::to_string(edge) + "x" +
                          std::to_string(edge) + ".png";
            }
        }
        return n;
    }();
    if (character < 1 || character > 6) return nullptr;
    const int32_t s = std::clamp(scale, 1, kWindowScales);
    return names[static_cast<size_t>(character - 1)][static_cast<size_t>(s - 1)].c_str();
}

int32_t leaderboardTextWidth(const FontRecord* font, const std::u16string& text) {
    if (font == nullptr) return 0;
    int32_t width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (const Glyph* g = findGlyph(font->file, text[i])) width += g->xadvance;
        // Kerning applies between neighbours, so the last character has none; the test also keeps
        // text[i + 1] inside the string.
        if (i + 1 < text.size()) width += kerning(font->file, text[i], text[i + 1]);
    }
    return width;
}

void onLeaderboardScores(std::unique_ptr<LeaderboardPage> page) {
    if (activeLeaderboardState != nullptr) activeLeaderboardState->applyResult(std::move(page));
}

LeaderboardState::LeaderboardState() {
    // Registered before the request below, so an answer delivered during that call would still
    // find the screen.
    activeLeaderboardState = this;
    // Fonts already loaded by an earlier screen are reused; if the first entry is still null,
    // loading is tried again.
    if (leaderboardFonts[0] == nullptr) loadLeaderboardFonts();
    releaseRows();
    page = 0;
    pageCount = 0;
    userRank = -1;
    frontEnd().requestScores(kBoardNames[0], -1, 0);
}

LeaderboardState::~LeaderboardState() {
    // Another screen may have registered since, and it must not be unregistered by the end of this
    // one.
    if (activeLeaderboardState == this) activeLeaderboardState = nullptr;
    for (auto& row : rowMeshes) releaseMeshes(row.data(), row.size());
    releaseMeshes(labelMeshes.data(), labelMeshes.size());
}

const char* LeaderboardState::boardName() const { return kBoardNames[boardIndex & 1]; }

void LeaderboardState::releaseMeshes(TextMesh* meshes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (meshes[i].vertexBuffer != 0) frontEnd().releaseTextMesh(meshes[i]);
        // The reset also wipes the font, so it has to be set again before the next build.
        meshes[i] = TextMesh{};
    }
}

void LeaderboardState::releaseRows() {
    result.reset();
    for (auto& row : rowMeshes) releaseMeshes(row.data(), row.size());
    for (auto& row : rowTexts) row = {};
    // With the texts gone there is nothing left to build.
    rowMeshesStale_ = false;
}

int32_t LeaderboardState::rowOffsetForRank() const {
    if (userRank < 0) return 0;
    const int32_t rest = userRank % 6;
    // Moves the page start only when the user would fall on the last two rows. Rank 16 has rest 4,
    // so page 2 starts at 4 + 12 = 16 with the user on top; rank 14 has rest 2, so page 2 starts
    // at 12 with the user third.
    return rest > 3 ? rest : 0;
}

void LeaderboardState::enter() {
    cacheTextures({kBackgrounds[0], kBackgrounds[1]});
    if (Display* display = frontEndDisplay(); display != nullptr) {
        // Only the portraits of the present scale are fetched ahead; after a change of window
        // scale the others are fetched when first drawn.
        for (int32_t c = 1; c <= 6; ++c) frontEndTexture(portraitImage(c, windowScale(*display)));
    }
    // Matches the board the constructor asked for.
    boardIndex = 0;
    for (size_t i = 0; i < labelTexts.size(); ++i) {
        labelTexts[i] = localisation != nullptr ? localisation->localise(kLabelKeys[i])
                                                : std::u16string(u"LOC_ERROR");
    }
    showSubtitleClear(kBoardSubtitles[0]);
}

void LeaderboardState::exit() {
    // Only the constructor registers a screen, so after this the object receives no more answers.
    // Texts and meshes stay until destruction.
    if (activeLeaderboardState == this) activeLeaderboardState = nullptr;
    result.reset();
}

void LeaderboardState::requestPage() {
    releaseRows();
    // The tag holds the board in bit 0 and the page from bit 3 up: board 1, page 4 gives 33, and
    // applyResult gets back 33 & 1 = 1 and 33 >> 3 = 4.
    frontEnd().requestScores(boardName(), std::max(rowOffset + 6 * page, 0), boardIndex + 8 * page);
}

void LeaderboardState::previousPage() {
    --page;
    // With an offset, page 0 does not begin at the first entry. From rank 16 the starts run 16,
    // 10, 4, and one more step drops the offset and asks from 0.
    if (page < 0) {
        page = 0;
        if (rowOffset == 0) return;
        rowOffset = 0;
    }
    requestPage();
}

void LeaderboardState::nextPage() {
    // No count is known before an answer arrives or when the board is empty; going on would set
    // page to -1 in the last branch.
    if (pageCount == 0) return;
    ++page;
    if (page < pageCount) {
        requestPage();
    } else {
        page = pageCount - 1;
    }
}

void LeaderboardState::applyResult(std::unique_ptr<LeaderboardPage> page_) {
    if (!page_) return;
    // Drops answers for a board or page the user has since left.
    if ((page_->tag & 1) != boardIndex || (page_->tag >> 3) != page) return;
    result = std::move(page_);
    // The rank is looked up until it is known. It counts from 0 here: rank 6 is the first entry of
    // page 1.
    if (userRank == -1) {
        userRank = frontEnd().isCurrentBoard(boardName()) ? frontEnd().localUserRank() : -1;
        if (userRank < 0) userRank = -1;
        if (userRank != -1) {
            page = userRank / 6;
            rowOffset = rowOffsetForRank();
            // Keeps the held page's tag in step with the page number just changed.
            result->tag = boardIndex + 8 * page;
        }
    }
    for (auto& row : rowMeshes) releaseMeshes(row.data(), row.size());
    // Keeps the row index within the six rows even if the count received is negative or too large.
    const int32_t count = std::clamp(result->rowCount, 0, kLeaderboardRows);
    for (int32_t i = 0; i < kLeaderboardRows; ++i) {
        auto& texts = rowTexts[static_cast<size_t>(i)];
        if (i < count) {
            const LeaderboardRow& row = result->rows[i];
            texts = {decimal(row.rank), widen(row.playerName), decimal(row.score)};
        } else {
            texts = {};
        }
    }
    // Meshes wait for renderOverlay, which knows the font for the window.
    rowMeshesStale_ = true;
    // Rounds up: 12 entries make 2 pages, 13 make 3.
    pageCount = result->entryCount > 0 ? (result->entryCount + 5) / 6 : 0;
}

void LeaderboardState::update(const FrameTimer& timer) {
    const bool down = actionDownEitherPlayer(kActionDown);
    const bool up = actionDownEitherPlayer(kActionUp);
    const bool right = actionDownEitherPlayer(kActionRight);
    const bool left = actionDownEitherPlayer(kActionLeft);
    const bool back = actionDownEitherPlayer(kActionBack);
    // At most one action is taken per tick, in the order Back, board switch, Up, Down. The held
    // states are stored afterwards in any case, so a press that loses out is not acted on later.
    if (back && !lastBack) {
        playMenuSound();
        status = 2;
    } else if ((left && !lastLeft) || (right && !lastRight)) {
        // With two boards, Left and Right both move to the other one. The index changes first
        // because the subtitle, the board name and the tag below depend on it.
        boardIndex = (boardIndex + 1) % 2;
        showSubtitleClear(kBoardSubtitles[boardIndex]);
        releaseRows();
        page = 0;
        pageCount = 0;
        userRank = -1;
        // Page is 0 here, so the tag is just the board index.
        frontEnd().requestScores(boardName(), -1, boardIndex);
    } else if (up && !lastUp) {
        previousPage();
    } else if (down && !lastDown) {
        nextPage();
    }
    lastDown = down;
    lastUp = up;
    lastRight = right;
    lastLeft = left;
    lastBack = back;
    if (parent != nullptr) parent->update(timer);
}

void LeaderboardState::render() {
    if (Display* display = frontEndDisplay(); display != nullptr) {
        fillOverlay(*display, 0.0f, 0.0f, 0.0f, 1.0f);
        if (const Texture* background = frontEndTexture(kBackgrounds[boardIndex & 1])) {
            drawImageToOverlay(*display, *background);
        }
    }
    drawMenuTextCentred(0, 7, "LEADERBOARDS");
    drawFrontEndGamePicture();
}

void LeaderboardState::renderOverlay() {
    Display* display = frontEndDisplay();
    if (display == nullptr) return;
    // Positions are given in a 320 by 200 picture and scaled by the true window ratio, while fonts
    // and portraits use the whole-number scale.
    const float sx = static_cast<float>(display->windowWidth) / 320.0f;
    const float sy = static_cast<float>(display->windowHeight) / 200.0f;
    const int32_t scale = windowScale(*display);
    const FontRecord* font = leaderboardFonts[static_cast<size_t>(scale - 1)];
    FrontEndHooks& h = frontEnd();

    if (result) {
        const int32_t count = std::clamp(result->rowCount, 0, kLeaderboardRows);
        for (int32_t i = 0; i < count; ++i) {
            const float y = truncated((80.0f + 16.0f * static_cast<float>(i)) * sy);
            const int32_t detail = result->rows[i].details[0];
            const struct {
                int32_t character;
                float x;
            } portraits[] = {{firstCharacter(detail), 279.0f}, {secondCharacter(detail), 296.0f}};
            for (const auto& p : portraits) {
                const char* name = portraitImage(p.character, scale);
                // A character outside 1 to 6 has no image, so its place stays empty.
                if (name == nullptr) continue;
                if (const Texture* image = frontEndTexture(name)) {
                    h.drawTexture(truncated(p.x * sx), y, *image);
                }
            }
        }
    }

    // The flag is needed besides the font test: a null font equals the initial labelFont, and the
    // labels would never be built. A new font also makes the row meshes stale.
    if (!labelsBuilt_ || font != labelFont) {
        releaseMeshes(labelMeshes.data(), labelMeshes.size());
        for (size_t i = 0; i < labelMeshes.size(); ++i) {
            labelMeshes[i].font = font;
            h.buildTextMesh(labelMeshes[i], labelTexts[i]);
        }
        rowMeshesStale_ = true;
        labelFont = font;
        labelsBuilt_ = true;
    }
    if (rowMeshesStale_) {
        for (size_t k = 0; k < rowMeshes.size(); ++k) {
            releaseMeshes(rowMeshes[k].data(), rowMeshes[k].size());
            // An empty rank text marks an unused row. Its old meshes are released first, so
            // nothing of an earlier page remains.
            if (rowTexts[k][0].empty()) continue;
            for (size_t j = 0; j < 3; ++j) {
                rowMeshes[k][j].font = font;
                h.buildTextMesh(rowMeshes[k][j], rowTexts[k][j]);
            }
        }
        rowMeshesStale_ = false;
    }

    const auto shadowed = [&](float x, float y, const TextMesh& mesh) {
        // The black copy goes first, one pixel right and down, so the white text lies over it.
        h.drawText(x + 1.0f, y + 1.0f, kBlack, mesh);
        h.drawText(x, y, kTextWhite, mesh);
    };
    for (size_t k = 0; k < rowMeshes.size(); ++k) {
        if (rowTexts[k][0].empty()) continue;
        // In a 960 by 600 window sy is 3, so row 2 has its text at (76 + 32) * 3 = 324 and its
        // portraits at (80 + 32) * 3 = 336.
        const float y = truncated((76.0f + 16.0f * static_cast<float>(k)) * sy);
        shadowed(truncated(10.0f * sx), y, rowMeshes[k][0]);
        shadowed(truncated(55.0f * sx), y, rowMeshes[k][1]);
        shadowed(truncated(240.0f * sx - 0.5f * static_cast<float>(
                                                    leaderboardTextWidth(font, rowTexts[k][2]))),
                 y, rowMeshes[k][2]);
    }
    const float footer = truncated(187.0f * sy);
    h.drawText(truncated(5.0f * sx), footer, kGrey, labelMeshes[0]);
    // Right-aligned to column 312: with sx at 3, a text 100 pixels wide starts at 936 - 100 = 836.
    h.drawText(truncated(312.0f * sx - static_cast<float>(leaderboardTextWidth(font, labelTexts[1]))),
               footer, kGrey, labelMeshes[1]);
    const float headings = truncated(54.0f * sy);
    const auto centredOn = [&](float x, const std::u16string& text) {
        return truncated(x * sx - 0.5f * static_cast<float>(leaderboardTextWidth(font, text)));
    };
    shadowed(truncated(10.0f * sx), headings, labelMeshes[2]);
    shadowed(truncated(55.0f * sx), headings, labelMeshes[3]);
    shadowed(centredOn(240.0f, labelTexts[4]), headings, labelMeshes[4]);
    // Column 294 is about the middle of the two portraits, which start at 279 and 296 and are 12
    // wide at scale 1.
    shadowed(centredOn(294.0f, labelTexts[5]), headings, labelMeshes[5]);
}
