/*
 * Shows pictures in two ways: a timed run of logos and a manual the player pages through.
 * LogoState counts timer time down in update and draws the current logo over black in render.
 * ManualState turns key presses into a topic and page, from which renderOverlay builds a file name
 * for the current language and draws that image. Both end their update by calling the parent's, so
 * a parent can see status 2 in the call that set it.
 */
#include "states/picture_screens.h"

#include <algorithm>
#include <cstdio>

#include "platform/frame_timer.h"
#include "render/display.h"
#include "render/overlay.h"
#include "states/front_end.h"
#include "text/localisation.h"

namespace {

constexpr const char* kLogoImages[] = {"HarrowlightLogo.png", "QuorvaneLogo.png",
                                       "PalecrestLogo.png"};
constexpr double kLogoSeconds = 1.5;

// The code is part of the image file name and need not follow the tag: pl-PL gives PO and pt-BR
// gives BR. A tag outside the table falls back to EN.
const char* languageCode(std::u16string_view tag) {
    static constexpr struct {
        std::u16string_view tag;
        const char* code;
    } kCodes[] = {{u"en-GB", "EN"}, {u"fr-FR", "FR"}, {u"de-DE", "DE"}, {u"es-ES", "ES"},
                  {u"pl-PL", "PO"}, {u"pt-BR", "BR"}, {u"ru-RU", "RU"}};
    for (const auto& c : kCodes) {
        if (c.tag == tag) return c.code;
    }
    return "EN";
}

}  // namespace

// ---- LogoState ----

void LogoState::enter() {
    timeLeft = kLogoSeconds;
    logoIndex = 0;
    cacheTextures({kLogoImages[0], kLogoImages[1]});
}

void LogoState::update(const FrameTimer& timer) {
    timeLeft -= timer.delta;
    if (timeLeft <= 0.0) {
        if (logoIndex < 2) {
            ++logoIndex;
            // Starts again from the full 1.5 s, so any overshoot is dropped and does not shorten
            // the next logo.
            timeLeft = kLogoSeconds;
        } else {
            status = 2;
        }
    }
    if (parent != nullptr) parent->update(timer);
}

void LogoState::render() {
    if (Display* display = frontEndDisplay(); display != nullptr) {
        fillOverlay(*display, 0.0f, 0.0f, 0.0f, 1.0f);
        if (const Texture* logo = frontEndTexture(kLogoImages[std::clamp(logoIndex, 0, 2)])) {
            drawImageToOverlay(*display, *logo);
        }
    }
    drawFrontEndGamePicture();
}

// ---- ManualState ----

std::string manualPageFileName(int32_t topic, int32_t page, std::u16string_view language) {
    char name[64];
    // Numbers in the name count from 1: topic 2, page 10 in en-GB gives ManualT3S11_6_EN.png.
    std::snprintf(name, sizeof name, "ManualT%dS%d_6_%s.png", topic + 1, page + 1,
                  languageCode(language));
    return name;
}

void ManualState::enter() {
    topic = 0;
    page = 0;
    lastDown = lastUp = lastRight = lastLeft = lastFire = lastBack = true;
    if (Display* display = frontEndDisplay(); display != nullptr) display->glowEnabled = false;
}

void ManualState::exit() {
    if (Display* display = frontEndDisplay(); display != nullptr) display->glowEnabled = true;
}

void ManualState::update(const FrameTimer& timer) {
    const bool down = actionDownEitherPlayer(kActionDown);
    const bool up = actionDownEitherPlayer(kActionUp);
    const bool right = actionDownEitherPlayer(kActionRight);
    const bool left = actionDownEitherPlayer(kActionLeft);
    const bool fire = actionDownEitherPlayer(kActionFire);
    const bool back = actionDownEitherPlayer(kActionBack);
    // One press acts per update, Down first. A key that loses out is still recorded as down and
    // must be released before it counts.
    if (down && !lastDown) {
        topic = std::min(topic + 1, kManualTopics - 1);
        // Page counts differ by topic: page 10 of topic 2 would lie past the 3 pages of topic 3.
        page = 0;
    } else if (up && !lastUp) {
        topic = std::max(topic - 1, 0);
        page = 0;
    } else if (right && !lastRight) {
        page = std::min(page + 1, manualPageCounts[topic] - 1);
    } else if (left && !lastLeft) {
        page = std::max(page - 1, 0);
    } else if ((fire && !lastFire) || (back && !lastBack)) {
        playMenuSound();
        status = 2;
    }
    lastDown = down;
    lastUp = up;
    lastRight = right;
    lastLeft = left;
    lastFire = fire;
    lastBack = back;
    if (parent != nullptr) parent->update(timer);
}

void ManualState::renderOverlay() {
    const std::u16string language =
        localisation != nullptr ? localisation->currentLanguage() : std::u16string(u"en-GB");
    if (const Texture* image = frontEndTexture(manualPageFileName(topic, page, language))) {
        frontEnd().drawTextureFullscreen(*image);
    }
}
