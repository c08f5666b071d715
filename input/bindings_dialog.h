// The joystick bindings dialog: both players' ten actions with their controller and key bindings;
// pressing a row's button captures a new binding. The logic is here; draw() puts it on screen with
// Dear ImGui over the game.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "input/bindings.h"
#include "input/joystick_simulator.h"

inline constexpr const char* kBindingsDialogTitle =
    "The Vexmoor Engine - Remastered - Joystick Bindings";
// The title where the window is too narrow for the whole one.
inline constexpr const char* kBindingsShortTitle = "Joystick Bindings";
inline constexpr const char* kBindingsHint =
    "Press a button to change the related keyboard / controller binding";
inline constexpr const char* kCaptureHint =
    "Press a key, push a button or move a stick or trigger to bind it";
inline constexpr const char* kChooseBinding = "[CHOOSE BINDING]";
// The word the dialog's timer keeps refilling, as the front end does while its menu is hidden.
inline constexpr uint32_t kIdleCountdownAddress = 0x8AE3A;
inline constexpr uint16_t kIdleCountdownRefill = 2000;

class BindingsDialog {
public:
    static constexpr int kRows = 10;
    static constexpr int kColumns = 2;
    static constexpr int kNoRow = 10;
    static constexpr int kNoColumn = 2;

    struct Label {
        std::string text;
        bool visible = true;
    };
    struct Row {
        bool exists = true;  // player 2 has no Switch row
        bool buttonEnabled = true;
        bool buttonVisible = true;
        Label controllerLabel{"######################"};
        Label keyLabel{"##########"};
    };

    BindingsDialog();
    ~BindingsDialog();
    BindingsDialog(const BindingsDialog&) = delete;
    BindingsDialog& operator=(const BindingsDialog&) = delete;

    // The row's caption and action ("Right" is row 0 though it is action 1), and the binding set a
    // column edits (column 0 "Player #1" edits set 1).
    static const char* rowCaption(int row);
    static PlayerAction rowAction(int row);
    static int columnSet(int column) { return column == 0 ? 1 : 0; }

    // Showing takes the simulator out of the game and registers the observer; hiding puts the
    // saved mode back. While shown the main window should take no commands.
    void show();
    void hide();
    bool shown() const { return shown_; }

    // Runs the 100 ms timer from the frame loop's clock.
    void tick(uint64_t nowMs);
    void onTimer();
    void onBindingButton(int row, int column);
    void startCapture(int row, int column);
    void endCapture();
    void refreshBindingLabels();

    // Draws the dialog when it is shown (inside an ImGui frame) and acts on its buttons, and on
    // Return ("Done") and Escape (the close box) while no capture runs.
    void draw();

    const Row& row(int column, int r) const { return rows_[column][r]; }
    const std::string& hint() const { return hint_; }
    bool doneEnabled() const { return doneEnabled_; }
    int captureRow() const { return captureRow_; }
    int captureColumn() const { return captureColumn_; }
    bool captureRunning() const { return captureRunning_; }

    // Where the last draw put a row button and "Done", in screen pixels (min x, min y, max x,
    // max y); zero before the first draw.
    struct Rect {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    Rect buttonRect(int column, int r) const { return buttonRects_[column][r]; }
    Rect doneRect() const { return doneRect_; }

    // The options' full-screen switch: the cursor is hidden again when the dialog closes over a
    // full-screen window.
    std::function<bool()> fullscreen;

private:
    class Observer final : public IJoystickBindingObserver {
    public:
        explicit Observer(BindingsDialog& dialog) : dialog_(dialog) {}
        void bindingsChanged() override;

    private:
        BindingsDialog& dialog_;
    };

    void computeLabelCache();
    void setLabel(Label& label, const std::string& text, bool visible);

    Observer observer_{*this};
    bool shown_ = false;
    SimulatorMode savedMode_ = SimulatorMode::Active;
    int captureRow_ = kNoRow;
    int captureColumn_ = kNoColumn;
    bool captureRunning_ = false;
    // Return and Escape belong to a capture, which may bind them, until they are seen up after it.
    bool keysWithCapture_ = false;
    uint64_t lastTimerMs_ = 0;
    bool timerStarted_ = false;
    std::string cache_[kColumns][kRows][2];  // controller text, key text
    Row rows_[kColumns][kRows];
    std::string hint_ = kBindingsHint;
    bool doneEnabled_ = true;
    Rect buttonRects_[kColumns][kRows];
    Rect doneRect_;
};
