/*
 * Holds the state of the bindings dialog and drives the joystick simulator through it. Showing
 * saves the simulator's mode and registers an observer, and hiding undoes both. In between, tick()
 * paces a 100 ms timer that refreshes input and, during a capture, steps the simulator. A capture
 * starts from a row button and ends either on a second press or when the observer reports changed
 * bindings. The simulator is optional: each use tests the global pointer first.
 */
#include "input/bindings_dialog.h"

#include <SDL.h>

#include "input/emulated_ports.h"
#include "input/input_manager.h"

namespace {

struct RowInfo {
    const char* caption;
    PlayerAction action;
};

// Indexed by dialog row, not by action, so code holding a row must go through rowAction() to reach
// a binding.
constexpr RowInfo kRowInfo[BindingsDialog::kRows] = {
    {"Right", PlayerAction::Right}, {"Left", PlayerAction::Left},
    {"Up", PlayerAction::Up},       {"Down", PlayerAction::Down},
    {"Fire", PlayerAction::Fire},   {"Special", PlayerAction::Special},
    {"Cycle", PlayerAction::Cycle}, {"Switch", PlayerAction::Switch},
    {"Pause", PlayerAction::Pause}, {"Back", PlayerAction::Back},
};

// Must match the position of Switch in kRowInfo, since both the constructor and validCell() rely
// on it.
constexpr int kSwitchRow = 7;

bool validCell(int row, int column) {
    return row >= 0 && row < BindingsDialog::kRows && column >= 0 &&
           column < BindingsDialog::kColumns && !(column == 1 && row == kSwitchRow);
}

}  // namespace

const char* BindingsDialog::rowCaption(int row) {
    return row >= 0 && row < kRows ? kRowInfo[row].caption : "";
}

// A row out of range gives Left, which looks like a real answer, so callers must check the range
// themselves.
PlayerAction BindingsDialog::rowAction(int row) {
    return row >= 0 && row < kRows ? kRowInfo[row].action : PlayerAction::Left;
}

BindingsDialog::BindingsDialog() { rows_[1][kSwitchRow].exists = false; }

BindingsDialog::~BindingsDialog() {
    // The observer is a member of this dialog, so it must be unregistered before it is destroyed.
    // Only show() registers it, hence the test of shown_.
    if (JoystickSimulator* sim = joystickSimulator; sim && shown_)
        sim->removeBindingObserver(&observer_);
}

void BindingsDialog::setLabel(Label& label, const std::string& text, bool visible) {
    // Empty text keeps what the label already says and changes only its visibility. Without a
    // simulator the initial placeholders therefore stay.
    if (!text.empty()) label.text = text;
    label.visible = visible;
}

// Slot 0 holds the controller text and slot 1 the key text. endCapture() repaints from this cache
// without asking the simulator again.
void BindingsDialog::computeLabelCache() {
    const JoystickSimulator* sim = joystickSimulator;
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            const int set = columnSet(c);
            cache_[c][r][0] = sim ? sim->joystickBindingName(set, rowAction(r)) : std::string();
            cache_[c][r][1] = sim ? sim->keyBindingName(set, rowAction(r)) : std::string();
        }
    }
}

void BindingsDialog::refreshBindingLabels() {
    computeLabelCache();
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            if (!rows_[c][r].exists) continue;
            setLabel(rows_[c][r].controllerLabel, cache_[c][r][0], true);
            setLabel(rows_[c][r].keyLabel, cache_[c][r][1], true);
        }
    }
}

void BindingsDialog::show() {
    // A second call must not get further, or it would save DialogOpen over the mode that hide()
    // has to restore.
    if (shown_) return;
    shown_ = true;
    if (JoystickSimulator* sim = joystickSimulator) {
        savedMode_ = sim->mode;
        sim->mode = SimulatorMode::DialogOpen;
        sim->addBindingObserver(&observer_);
    }
    refreshBindingLabels();
    // Makes the next tick() only record the time, so the interval is not measured from an earlier
    // showing.
    timerStarted_ = false;
}

void BindingsDialog::hide() {
    if (!shown_) return;
    timerStarted_ = false;
    if (JoystickSimulator* sim = joystickSimulator) {
        sim->removeBindingObserver(&observer_);
        switch (savedMode_) {
            case SimulatorMode::Active:
            case SimulatorMode::Suspended:
            case SimulatorMode::DialogOpen:
                sim->mode = savedMode_;
                break;
            // What is held as the dialog closes must not act on the game.
            case SimulatorMode::ActiveLatched:
                sim->latchHeldActions();
                break;
            default:
                break;
        }
    }
    // The callback is tested before it is called because calling an empty std::function throws.
    if (fullscreen && fullscreen() && SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_DISABLE);
    shown_ = false;
}

void BindingsDialog::tick(uint64_t nowMs) {
    if (!shown_) return;
    if (!timerStarted_) {
        timerStarted_ = true;
        lastTimerMs_ = nowMs;
        return;
    }
    if (nowMs - lastTimerMs_ >= 100) {
        // Restarts from the current time, so a late frame fires once and missed periods are not
        // made up. With the last firing at 1000, a tick at 1350 fires once and the next is due at
        // 1450.
        lastTimerMs_ = nowMs;
        onTimer();
    }
}

void BindingsDialog::onTimer() {
    storeEmulatedWord(kIdleCountdownAddress, kIdleCountdownRefill);
    if (InputManager* input = inputManager) input->updateInput();
    if (captureRunning_) {
        if (JoystickSimulator* sim = joystickSimulator) sim->updateSimulator();
    }
}

void BindingsDialog::onBindingButton(int row, int column) {
    if (!validCell(row, column)) return;
    // Either sentinel means that no capture runs. Otherwise a press on a valid cell cancels the
    // capture, and the cached texts return.
    if (captureRow_ == kNoRow || captureColumn_ == kNoColumn) {
        startCapture(row, column);
    } else {
        endCapture();
    }
}

void BindingsDialog::startCapture(int row, int column) {
    if (!validCell(row, column)) return;
    captureColumn_ = column;
    captureRow_ = row;
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            // The chosen cell keeps its button enabled, so that a second press can cancel.
            if (c == column && r == row) continue;
            rows_[c][r].buttonEnabled = false;
            rows_[c][r].controllerLabel.visible = false;
            rows_[c][r].keyLabel.visible = false;
        }
    }
    doneEnabled_ = false;
    setLabel(rows_[column][row].controllerLabel, kChooseBinding, true);
    rows_[column][row].keyLabel.visible = false;
    hint_ = kCaptureHint;
    if (JoystickSimulator* sim = joystickSimulator) {
        // The target is set before the mode changes to Capturing. Row 0 of column 0 gives set 1
        // and action 1.
        sim->captureSet = columnSet(column);
        sim->captureAction = static_cast<int32_t>(rowAction(row));
        sim->mode = SimulatorMode::Capturing;
    }
    captureRunning_ = true;
    keysWithCapture_ = true;
}

void BindingsDialog::endCapture() {
    captureRunning_ = false;
    if (JoystickSimulator* sim = joystickSimulator) sim->mode = SimulatorMode::DialogOpen;
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            Row& row = rows_[c][r];
            row.buttonEnabled = true;
            row.buttonVisible = true;
            // Replaces the prompt in the captured cell and shows again the labels that
            // startCapture() hid.
            setLabel(row.controllerLabel, cache_[c][r][0], true);
            setLabel(row.keyLabel, cache_[c][r][1], true);
        }
    }
    doneEnabled_ = true;
    hint_ = kBindingsHint;
    // Back to the sentinels, by which onBindingButton() and the observer recognise that no capture
    // is running.
    captureRow_ = kNoRow;
    captureColumn_ = kNoColumn;
}

void BindingsDialog::Observer::bindingsChanged() {
    // Changes reported outside a capture are ignored here, leaving the labels as they are.
    if (dialog_.captureColumn_ >= kNoColumn || dialog_.captureRow_ >= kNoRow) return;
    // The cache must be rebuilt before endCapture() paints from it, or the row would show its old
    // binding.
    dialog_.computeLabelCache();
    dialog_.endCapture();
}
