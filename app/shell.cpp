#include "app/shell.h"

#include <SDL2/SDL_timer.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/application.h"
#include "app/invitation.h"
#include "app/options.h"
#include "app/share.h"
#include "input/bindings_dialog.h"
#include "text/subtitles.h"

namespace app {

namespace {

using namespace platform;

// The language index of each subtitle command from English to Russian.
constexpr int32_t kSubtitleLanguage[] = {0, 1, 2, 3, 5, 4, 6};

int subtitleCommandOf(int32_t languageIndex) {
    switch (languageIndex) {
        case 1: return kCommandSubtitlesFrench;
        case 2: return kCommandSubtitlesGerman;
        case 3: return kCommandSubtitlesSpanish;
        case 4: return kCommandSubtitlesPolish;
        case 5: return kCommandSubtitlesBrazilian;
        case 6: return kCommandSubtitlesRussian;
        default: return kCommandSubtitlesEnglish;
    }
}

}  // namespace

Shell::Shell(IMainWindow& window, UrlOpener opener, JoinByText join)
    : window_(window),
      share_(*this, opener),
      invite_(*this),
      accept_(*this, join ? std::move(join) : JoinByText(&acceptPastedInvitation)) {}

Shell::~Shell() = default;

bool Shell::fullscreen() const { return currentOptions != nullptr && currentOptions->fullscreen; }

bool Shell::mainWindowEnabled() const {
    return windowEnabled_ && !about_.isOpen() && !invite_.visible() && !accept_.visible() &&
           !(bindings_ && bindings_->shown());
}

bool Shell::keysReachInput() const {
    // The bindings dialog reads the keys through the input layer only for a capture; otherwise
    // they are its own, as a modal dialog's are: the Return or Esc that closes it is no press
    // for the game behind it.
    const bool bindingsOwnKeys = bindings_ && bindings_->shown() && !bindings_->captureRunning();
    return windowEnabled_ && !about_.isOpen() && !invite_.visible() && !accept_.visible() && !bindingsOwnKeys;
}

bool Shell::menuOpen() const { return window_.menuBarShown() && menu_.isOpen(); }

void Shell::clearSubtitles() {
    if (subtitles != nullptr) subtitles->clearSubtitles();
}

void Shell::applyOptionsToMenu() {
    // Without the online service nothing can be joined; the item says why.
    const std::string offline = onlinePlayOffReason();
    menu_.setEnabled(kCommandAcceptInvite, offline.empty(), offline);
    Options* options = currentOptions;
    if (options == nullptr) return;
    menu_.setChecked(kCommandVisualEnhancements, options->visualEnhancements);
    menu_.setChecked(kCommandMovement360, options->movement360);
    menu_.setChecked(kCommandFullscreen, options->fullscreen);
    menu_.setChecked(kCommandAltR, options->altRToggle);
    menu_.setRadio(kCommandSubtitlesNone, kCommandSubtitlesRussian,
                   options->subtitlesEnabled ? subtitleCommandOf(options->languageIndex)
                                             : kCommandSubtitlesNone);
    setWindowScale(options->windowScale);
    if (options->fullscreen) enterFullscreen();
}

void Shell::toggleOptionFlag(int k, int commandId) {
    Options* options = currentOptions;
    if (options == nullptr) return;
    std::atomic<bool>* flag = options->flag(k);
    if (flag == nullptr) return;
    const bool value = !flag->load();
    flag->store(value);
    options->saveOptions();
    menu_.setChecked(commandId, value);
}

void Shell::leaveFullscreenIfSet() {
    Options* options = currentOptions;
    if (options == nullptr || !options->fullscreen) return;
    options->fullscreen = false;
    options->saveOptions();
    menu_.setChecked(kCommandFullscreen, false);
    leaveFullscreen();
}

int Shell::largestScale() const {
    int screenWidth = 0;
    int screenHeight = 0;
    window_.largestClientSize(screenWidth, screenHeight);
    return std::max(1, std::min(screenWidth / kPictureWidth, screenHeight / kPictureHeight));
}

void Shell::showScales(int inUse) {
    scaleInUse_ = inUse;
    const int largest = largestScale();
    for (int id = kCommandScale1; id <= kCommandScale6; ++id) {
        menu_.setEnabled(id, id - kCommandScale1 + 1 <= largest);
    }
    menu_.setRadio(kCommandScale1, kCommandScale6, inUse > 0 ? kCommandScale1 + inUse - 1 : 0);
}

void Shell::setWindowScale(int n) {
    // The scale comes from a file too: a window larger than the screen never shows a frame, and
    // a scale that large would overflow the size. A larger one asked for gives the largest, which
    // the menu then marks.
    n = std::clamp(n, 1, largestScale());
    window_.setClientSize(n * kPictureWidth, n * kPictureHeight);
    showScales(n);
    Options* options = currentOptions;
    if (options != nullptr && n != options->windowScale) {
        options->windowScale = n;
        options->saveOptions();
    }
    clearSubtitles();
}

float Shell::currentWindowScale() const {
    int width = 0;
    int height = 0;
    window_.clientSize(width, height);
    const float scale = static_cast<float>(width) / static_cast<float>(kPictureWidth);
    return scale < 1.0f ? 1.0f : scale;
}

void Shell::scaleWindowDown() {
    const int n = static_cast<int>(std::ceil(currentWindowScale())) - 1;
    setWindowScale(n < 1 ? 1 : n);
}

void Shell::enterFullscreen() {
    const int s = static_cast<int>(currentWindowScale());
    Options* options = currentOptions;
    if (options != nullptr && s != options->windowScale) {
        options->windowScale = s;
        options->saveOptions();
    }
    clearSubtitles();
    showScales(0);
    window_.position(savedX_, savedY_);
    window_.setMenuBarShown(false);
    window_.setFullscreen(true);
    window_.showCursor(-1);
}

void Shell::leaveFullscreen() {
    window_.setMenuBarShown(true);
    window_.setFullscreen(false);
    setWindowScale(currentOptions != nullptr ? currentOptions->windowScale : 1);
    window_.setPosition(savedX_, savedY_);
    window_.showCursor(1);
}

void Shell::selectSubtitles(int commandId) {
    Options* options = currentOptions;
    if (options == nullptr) return;
    if (commandId == kCommandSubtitlesNone) {
        // What is already queued stays.
        options->subtitlesEnabled = false;
        options->saveOptions();
    } else {
        options->subtitlesEnabled = true;
        options->saveOptions();
        options->setSubtitleLanguage(kSubtitleLanguage[commandId - kCommandSubtitlesEnglish]);
    }
    menu_.setRadio(kCommandSubtitlesNone, kCommandSubtitlesRussian, commandId);
}

void Shell::showBindingsDialog() {
    if (!bindings_) {
        bindings_ = std::make_unique<BindingsDialog>();
        bindings_->fullscreen = [] { return currentOptions != nullptr && currentOptions->fullscreen; };
    }
    bindings_->show();
    bindingsWereShown_ = true;
    window_.showCursor(1);
}

void Shell::command(int id) {
    switch (id) {
        case kCommandExit:
            quit_ = true;
            break;
        case kCommandAbout:
            about_.open();
            break;
        case kCommandTweet:
            if (shareInfo != nullptr) {
                share_.show(shareAddress(*shareInfo, shareMessage(*shareInfo)));
            }
            break;
        case kCommandJoystickBindings:
            showBindingsDialog();
            break;
        case kCommandAcceptInvite:
            // Its key does nothing while the item is disabled, as the item itself.
            if (menu_.enabled(kCommandAcceptInvite)) accept_.show();
            break;
        case kCommandVisualEnhancements:
            toggleOptionFlag(1, id);
            break;
        case kCommandMovement360:
            toggleOptionFlag(2, id);
            break;
        case kCommandAltR:
            toggleOptionFlag(3, id);
            break;
        case kCommandFullscreen:
            toggleOptionFlag(0, id);
            if (fullscreen()) {
                enterFullscreen();
            } else {
                leaveFullscreen();
            }
            break;
        case kCommandScaleUp:
            leaveFullscreenIfSet();
            setWindowScale(static_cast<int>(currentWindowScale()) + 1);
            break;
        case kCommandScaleDown:
            leaveFullscreenIfSet();
            scaleWindowDown();
            break;
        default:
            if (id >= kCommandScale1 && id <= kCommandScale6) {
                leaveFullscreenIfSet();
                setWindowScale(id - kCommandScale1 + 1);
            } else if (id >= kCommandSubtitlesNone && id <= kCommandSubtitlesRussian) {
                selectSubtitles(id);
            }
            break;
    }
}

void Shell::syncClientSize() {
    if (application_ == nullptr || window_.minimized()) return;
    int width = 0;
    int height = 0;
    window_.clientSize(width, height);
    if (width == reportedWidth_ && height == reportedHeight_) return;
    reportedWidth_ = width;
    reportedHeight_ = height;
    application_->resize(width, height);
}

void Shell::drawUi() {
    const bool enabled = mainWindowEnabled();
    if (window_.menuBarShown()) {
        // What the screen holds is asked again while a menu is open: a window manager frames the
        // window only after it opened, and the window may have gone to another screen.
        if (menu_.isOpen()) showScales(scaleInUse_);
        const int chosen = menu_.draw();
        if (chosen != 0 && enabled) chosen_.push_back(chosen);
    }
    about_.draw();
    share_.draw();
    // The invitation goes with its lobby: once the friend is in, or the host has given up
    // waiting, nobody can join by it any more.
    if (invite_.visible() && !invitationWaiting(invite_.lobby())) invite_.hide();
    invite_.draw();
    accept_.draw();
    if (bindings_) {
        bindings_->tick(SDL_GetTicks64());
        bindings_->draw();
        if (bindingsWereShown_ && !bindings_->shown()) {
            bindingsWereShown_ = false;
            // The dialog hides the cursor again itself over a full-screen window; keep the count.
            if (fullscreen()) window_.showCursor(-1);
        }
    }
}

void Shell::runChosenCommands() {
    std::vector<int> commands;
    commands.swap(chosen_);
    for (const int id : commands) command(id);
}

}  // namespace app
