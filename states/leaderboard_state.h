// The two leaderboards, six rows a page: rank, name, score and the party's two portraits. Left
// and Right switch the board, Up and Down page, Back leaves (status 2). Rows arrive
// asynchronously; a request's tag names its board and page so that a late answer is dropped.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "render/text_mesh.h"
#include "states/state.h"

struct FontRecord;
struct LeaderboardPage;
class Display;

inline constexpr int32_t kLeaderboardRows = 6;
inline constexpr int32_t kWindowScales = 6;

// The window scale: whole multiples of the picture width, kept within the six sizes of fonts and
// portraits drawn at window resolution.
int32_t windowScale(const Display& display);
// The portrait image of character 1 to 6 at window scale 1 to 6; null for any other character.
const char* portraitImage(int32_t character, int32_t scale);
// The two characters of a row's party as the score upload packs them: player 1 in the low byte,
// player 2 above it.
inline int32_t firstCharacter(int32_t detail) { return detail & 0xFF; }
inline int32_t secondCharacter(int32_t detail) { return detail >> 8; }

class LeaderboardState : public State {
public:
    LeaderboardState();
    ~LeaderboardState() override;

    void update(const FrameTimer& timer) override;
    void render() override;
    void renderOverlay() override;
    void enter() override;
    void exit() override;

    void applyResult(std::unique_ptr<LeaderboardPage> page);
    void previousPage();
    void nextPage();
    void releaseRows();
    int32_t rowOffsetForRank() const;
    const char* boardName() const;

    bool lastBack = false;
    bool lastLeft = false;
    bool lastRight = false;
    bool lastUp = false;
    bool lastDown = false;
    int32_t boardIndex = 0;
    int32_t page = 0;
    int32_t rowOffset = 0;
    int32_t pageCount = 0;
    int32_t userRank = -1;
    std::unique_ptr<LeaderboardPage> result;
    // Per row: rank, name, score, as text and (built by the overlay draw) as meshes.
    std::array<std::array<std::u16string, 3>, kLeaderboardRows> rowTexts;
    std::array<std::array<TextMesh, 3>, kLeaderboardRows> rowMeshes{};
    std::array<std::u16string, kLeaderboardRows> labelTexts;
    std::array<TextMesh, kLeaderboardRows> labelMeshes{};
    const FontRecord* labelFont = nullptr;

private:
    void requestPage();
    void releaseMeshes(TextMesh* meshes, size_t count);
    // The texts of the held rows are turned into meshes once per result and per font.
    bool rowMeshesStale_ = false;
    bool labelsBuilt_ = false;
};

// The leaderboards' result callback: the page goes to the screen shown, or is dropped.
void onLeaderboardScores(std::unique_ptr<LeaderboardPage> page);
// Width in pixels of a text in a font: advances and kerning, no line breaks, '%' standing in for
// missing glyphs.
int32_t leaderboardTextWidth(const FontRecord* font, const std::u16string& text);
