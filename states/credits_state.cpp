/*
 * Rolls a fixed list of text lines up the window, drawn as outlined text at window resolution.
 * Entering the state turns the lines into text meshes in the current subtitle font, and update
 * then moves the shared scrollY and rebuilds the meshes when the window calls for another font.
 * Drawing takes two steps: render blackens the overlay and composes the picture, then
 * renderOverlay places the visible meshes over it from scrollY. The state owns the meshes and
 * hands them back on exit or destruction, which needs the display's GL.
 */
#include "states/credits_state.h"

#include <cmath>

#include "render/display.h"
#include "render/overlay.h"
#include "states/front_end.h"
#include "states/leaderboard_state.h"

// Four blocks (publisher, remastering studio, first studio, quality assurance) of role headings
// and what each role covered in this edition, then the title and the notice.
const std::u16string_view creditLines[kCreditLineCount] = {
    u"H A R R O W L I G H T",
    u"",
    u"- PUBLISHING -",
    u"RELEASE PLANNING",
    u"STORE PAGES AND ASSETS",
    u"",
    u"- PRODUCTION -",
    u"- SCHEDULING -",
    u"MILESTONES",
    u"BUILD SIGN OFF",
    u"",
    u"- BRAND -",
    u"LOGO SCREENS",
    u"",
    u"- LOCALISATION -",
    u"SEVEN LANGUAGES",
    u"SUBTITLE CAPTIONS",
    u"",
    u"- ONLINE SERVICES -",
    u"LOBBIES AND INVITATIONS",
    u"LEADERBOARDS",
    u"",
    u"- COMMUNITY -",
    u"PLAYER FEEDBACK",
    u"",
    u"- LEGAL -",
    u"LICENCE NOTICES",
    u"",
    u"- MARKETING -",
    u"TRAILER CAPTURE",
    u"PRESS KIT",
    u"",
    u"- SUPPORT -",
    u"CRASH REPORTS",
    u"",
    u"",
    u"Q U O R V A N E",
    u"",
    u"- ENGINE -",
    u"68000 RUNTIME",
    u"SNAPSHOT LOADER",
    u"",
    u"- CHIPS -",
    u"COPPER AND BLITTER",
    u"",
    u"- HOST SHELL -",
    u"STATE CHAIN AND MENUS",
    u"",
    u"-  RENDERING -",
    u"OPENGL PICTURE PASS",
    u"",
    u"- INPUT -",
    u"CONTROLLER BINDINGS",
    u"",
    u"",
    u"P A L E C R E S T",
    u"",
    u"IN MEMORY OF",
    u"THE SIXTEEN BIT YEARS 1985 1996",
    u"",
    u"- ORIGINAL GAME -",
    u"LEVEL DESIGN",
    u"ENEMY BEHAVIOUR",
    u"",
    u"- GRAPHICS -",
    u"TILES AND SPRITES",
    u"FULL SCREEN PICTURES",
    u"",
    u"- MUSIC -",
    u"TITLE THEME",
    u"WORLD TRACKS",
    u"",
    u"- SOUND -",
    u"SAMPLE BANKS",
    u"",
    u"- AUDIO LIBRARIES -",
    u"OPENAL SOFT",
    u"LIBVORBIS AND LIBOGG",
    u"",
    u"- VIDEO LIBRARIES -",
    u"SDL2",
    u"GLEW",
    u"MESA",
    u"",
    u"- DATA LIBRARIES -",
    u"ZLIB",
    u"LIBPNG",
    u"TINYXML",
    u"",
    u"-DEBUG TOOLS -",
    u"DEAR IMGUI",
    u"",
    u"- BUILD -",
    u"CMAKE AND NINJA",
    u"",
    u"- TESTS - ",
    u"GOOGLETEST",
    u"",
    u"",
    u"T A L L Y M A R K  Q A",
    u"",
    u"- QUALITY ASSURANCE -",
    u"- LEAD TESTING -",
    u"TEST PLANS",
    u"REGRESSION PASSES",
    u"",
    u"- COMPATIBILITY -",
    u"CONTROLLER AND KEYBOARD MAPPINGS",
    u"WINDOW SCALES",
    u"OFFSCREEN DRIVER",
    u"",
    u"- LANGUAGE CHECKS -",
    u"\u00C9CRANS EN FRAN\u00C7AIS",
    u"\u00DCBERSETZUNG GEPR\u00DCFT",
    u"",
    u"- ONLINE TESTING -",
    u"LOOPBACK SESSIONS",
    u"PEER LOSS",
    u"HOST LEAVING",
    u"",
    u"- PERFORMANCE -",
    u"FRAME PACING",
    u"LOAD TIMES",
    u"",
    u"- HARROWLIGHT PARTNER LAB -",
    u"CERTIFICATION",
    u"",
    u"- ACCESSIBILITY -",
    u"SUBTITLE TIMING",
    u"MENU SOUNDS",
    u"",
    u"- RELEASE -",
    u"FINAL BUILDS",
    u"SIGN OFF",
    u"",
    u"",
    u"VEXMOOR ENGINE",
    u"PALECREST 1994",
};

// Covers a state destroyed without exit; after exit the list is empty and this does nothing.
CreditsState::~CreditsState() { releaseLines(); }

const FontRecord* CreditsState::currentFont() const {
    const Display* display = frontEndDisplay();
    // Without a display the font of scale 1 is asked for. The result may be null, and callers only
    // store it or compare the pointer.
    return frontEnd().subtitleFont(display != nullptr ? windowScale(*display) : 1);
}

void CreditsState::releaseLines() {
    for (auto& mesh : lineMeshes) {
        // A mesh without a vertex buffer has nothing to hand back. The hook needs the mesh object,
        // so it runs before the clear.
        if (mesh->vertexBuffer != 0) frontEnd().releaseTextMesh(*mesh);
    }
    lineMeshes.clear();
}

void CreditsState::buildLines() {
    releaseLines();
    // Kept so that update can notice when the window scale selects another font.
    lineFont = currentFont();
    lineMeshes.reserve(kCreditLineCount);
    for (std::u16string_view text : creditLines) {
        auto mesh = std::make_unique<TextMesh>();
        // The font goes into the mesh first, because the build hook receives only the mesh and the
        // text.
        mesh->font = lineFont;
        frontEnd().buildTextMesh(*mesh, std::u16string(text));
        lineMeshes.push_back(std::move(mesh));
    }
}

void CreditsState::enter() {
    // Both buttons count as held on entry, so the press that opened the screen cannot also close
    // it; it must be released and pressed again.
    lastFire = true;
    lastBack = true;
    scrollY = 200;
    buildLines();
}

void CreditsState::exit() { releaseLines(); }

void CreditsState::update(const FrameTimer& timer) {
    const bool fire = actionDownEitherPlayer(kActionFire);
    const bool back = actionDownEitherPlayer(kActionBack);
    if ((fire && !lastFire) || (back && !lastBack)) status = 2;
    // A rebuild leaves scrollY alone, so the roll carries on from the same place after a change of
    // window size.
    if (lineFont != currentFont()) buildLines();
    // The limit is -20 * 138 = -2760. There the last line, index 137, stands at -2760 + 2740 =
    // -20, a full step above the top; the next lower value ends the screen.
    if (scrollY < -kCreditLineStep * kCreditLineCount) status = 2;
    --scrollY;
    lastBack = back;
    lastFire = fire;
    // The parent is updated even in the tick that sets the status.
    if (parent != nullptr) parent->update(timer);
}

void CreditsState::render() {
    if (Display* display = frontEndDisplay(); display != nullptr) {
        fillOverlay(*display, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    drawFrontEndGamePicture();
}

void CreditsState::renderOverlay() {
    const Display* display = frontEndDisplay();
    if (lineMeshes.empty() || display == nullptr) return;
    // Positions are kept in 200 picture rows and scaled to the window: with a height of 800, sy is
    // 4 and row 50 lands at pixel 200.
    const float sy = static_cast<float>(display->windowHeight) / 200.0f;
    for (size_t i = 0; i < lineMeshes.size(); ++i) {
        const int32_t y = scrollY + kCreditLineStep * static_cast<int32_t>(i);
        if (y < -kCreditLineStep || y > 220) continue;
        const TextMesh& mesh = *lineMeshes[i];
        // The mesh width is already in window pixels, so it is not scaled. Truncating puts the
        // text on whole pixels.
        const float x = std::trunc(0.5f * static_cast<float>(display->windowWidth) -
                                   0.5f * static_cast<float>(mesh.width));
        frontEnd().drawTextOutlined(x, std::trunc(static_cast<float>(y) * sy), kTextWhite, mesh);
    }
}
