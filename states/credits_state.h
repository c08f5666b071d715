// The scrolling credits: a fixed list of lines rising one picture pixel per tick over black, in
// the subtitle font of the window scale. Fire or Back ends them early; otherwise they end when
// the last line has left the top. Status 2 when finished.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "render/text_mesh.h"
#include "states/state.h"

inline constexpr int32_t kCreditLineCount = 138;
inline constexpr int32_t kCreditLineStep = 20;
extern const std::u16string_view creditLines[kCreditLineCount];

class CreditsState : public State {
public:
    ~CreditsState() override;

    void update(const FrameTimer& timer) override;
    void render() override;
    void renderOverlay() override;
    void enter() override;
    void exit() override;

    void buildLines();
    void releaseLines();

    bool lastFire = false;
    bool lastBack = false;
    int32_t scrollY = 200;
    const FontRecord* lineFont = nullptr;
    std::vector<std::unique_ptr<TextMesh>> lineMeshes;

private:
    const FontRecord* currentFont() const;
};
