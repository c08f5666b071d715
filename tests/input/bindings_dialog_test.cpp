/*
 * Drives the bindings dialog in two ways: by direct calls whose results are read from its rows,
 * and by drawing it in ImGui and clicking the rectangles it reports. A binding button puts the
 * simulator into capture mode, the dialog's timer polls the input, and the captured binding comes
 * back as a row label and a saved file. onBindingButton takes the row first, while row() takes the
 * column first. Column 0 shows binding set 1 and column 1 shows set 0.
 */
#include "input/bindings_dialog.h"

#include <imgui.h>

#include "input/emulated_ports.h"
#include "input_test_support.h"
#include "runtime/machine.h"

namespace {

using A = PlayerAction;

class Dialog : public inputtest::InputTest {
protected:
    // A skip in the base set-up only leaves that function, so it is checked here before anything
    // is built.
    void SetUp() override {
        InputTest::SetUp();
        if (IsSkipped()) return;
        sim = std::make_unique<JoystickSimulator>(&cloud);
        dialog = std::make_unique<BindingsDialog>();
    }
    void TearDown() override {
        dialog.reset();
        sim.reset();
        InputTest::TearDown();
    }
    // The row's labels as the user sees them: text, or "" when hidden.
    std::string controllerText(int column, int row) const {
        const auto& l = dialog->row(column, row).controllerLabel;
        return l.visible ? l.text : "";
    }
    std::string keyText(int column, int row) const {
        const auto& l = dialog->row(column, row).keyLabel;
        return l.visible ? l.text : "";
    }

    // Declared before the simulator, which holds its address, so that it is destroyed after it.
    inputtest::FakeCloud cloud;
    std::unique_ptr<JoystickSimulator> sim;
    std::unique_ptr<BindingsDialog> dialog;
};

TEST_F(Dialog, ShowingTakesTheInputAndHidingGivesItBack) {
    // Another test closes the dialog from Active; together they show that hide() restores the mode
    // it found instead of setting a fixed one.
    sim->mode = SimulatorMode::Suspended;
    dialog->show();
    EXPECT_TRUE(dialog->shown());
    EXPECT_EQ(sim->mode, SimulatorMode::DialogOpen);
    EXPECT_EQ(sim->observers.size(), 1u);
    dialog->show();  // shown again: nothing more
    EXPECT_EQ(sim->observers.size(), 1u);
    EXPECT_EQ(keyText(0, 0), "D");
    EXPECT_EQ(controllerText(0, 0), "CTRL #00, AXIS #00 ");
    EXPECT_EQ(keyText(1, 4), "K");
    EXPECT_EQ(controllerText(1, 9), "CTRL #01, BTN #01");
    EXPECT_FALSE(dialog->row(1, 7).exists);
    dialog->hide();
    EXPECT_FALSE(dialog->shown());
    EXPECT_EQ(sim->mode, SimulatorMode::Suspended);
    EXPECT_TRUE(sim->observers.empty());
}

TEST_F(Dialog, TheTimerRefillsTheIdleCountdownEveryTenthOfASecond) {
    dialog->show();
    Sim68k::writeWord(kIdleCountdownAddress, 7);
    // Neither the first tick nor one 99 ms later touches the word; the tick 100 ms after the first
    // takes it from 7 to 2000.
    dialog->tick(1000);
    dialog->tick(1099);
    EXPECT_EQ(Sim68k::readWord(kIdleCountdownAddress), 7);
    dialog->tick(1100);
    EXPECT_EQ(Sim68k::readWord(kIdleCountdownAddress), 2000);
}

TEST_F(Dialog, CapturingAKeyForPlayerOnesRight) {
    dialog->show();
    const std::string controllerBefore = controllerText(0, 0);
    dialog->onBindingButton(0, 0);
    EXPECT_EQ(sim->mode, SimulatorMode::Capturing);
    EXPECT_EQ(sim->captureSet, 1);
    // Row 0 stands for action 1, so a row number cannot be used as an action number.
    EXPECT_EQ(sim->captureAction, 1);
    EXPECT_EQ(controllerText(0, 0), "[CHOOSE BINDING]");
    EXPECT_EQ(keyText(0, 0), "");
    EXPECT_EQ(dialog->hint(), kCaptureHint);
    EXPECT_FALSE(dialog->doneEnabled());
    EXPECT_TRUE(dialog->row(0, 0).buttonEnabled);
    for (int c = 0; c < 2; ++c) {
        // Skips only the capturing row. Column 1 has no row 7, yet that must read as disabled and
        // empty too.
        for (int r = (c == 0 ? 1 : 0); r < 10; ++r) {
            EXPECT_FALSE(dialog->row(c, r).buttonEnabled) << c << "," << r;
            EXPECT_EQ(controllerText(c, r), "") << c << "," << r;
        }
    }
    input->queueKeyDown(47);  // L
    // No tick() comes before this: the timer alone has to bring the queued key to the simulator.
    dialog->onTimer();
    EXPECT_EQ(sim->bindings.keys[1][1], 47);
    EXPECT_EQ(keyText(0, 0), "L");
    EXPECT_EQ(controllerText(0, 0), controllerBefore);
    EXPECT_EQ(dialog->captureRow(), BindingsDialog::kNoRow);
    EXPECT_EQ(sim->mode, SimulatorMode::DialogOpen);
    EXPECT_TRUE(dialog->doneEnabled());
    EXPECT_EQ(dialog->hint(), kBindingsHint);
    // Set 1's keys start at 0x30 with four bytes each, low byte first, so action 1 is at 0x34.
    EXPECT_EQ(cloud.files["input_bindings.bin"][0x30 + 4], 47);
}

TEST_F(Dialog, PressingTheCapturingButtonAgainCancels) {
    dialog->show();
    dialog->onBindingButton(4, 1);
    dialog->onBindingButton(4, 1);
    EXPECT_EQ(sim->mode, SimulatorMode::DialogOpen);
    EXPECT_EQ(controllerText(1, 4), "CTRL #01, AXIS #05 ");
    EXPECT_EQ(keyText(1, 4), "K");
    EXPECT_EQ(keyText(0, 2), "W");
    EXPECT_TRUE(dialog->row(0, 2).buttonEnabled);
    EXPECT_EQ(sim->bindings.keys[0][4], 46);
}

TEST_F(Dialog, AnAxisPulledOnTheSecondControllerBindsPlayerTwosFire) {
    attachGamePad();
    inputtest::VirtualPad& second = attach(SDL_JOYSTICK_TYPE_UNKNOWN, 3, 2, 0);
    tick();
    // Shows the simulator both pads at rest before the capture, so that the pull below is a
    // change.
    sim->updateSimulator();
    dialog->show();
    dialog->onBindingButton(4, 1);
    second.axis(2, -32768);
    dialog->onTimer();
    // Axes are stored as the index plus one, signed by direction: axis 2 pulled negative gives -3.
    EXPECT_EQ(sim->bindings.axes[0][4], -3);
    EXPECT_EQ(controllerText(1, 4), "CTRL #01, AXIS #02 NEG");
}

TEST_F(Dialog, ClosingDuringACaptureLeavesTheRowsWaitingForTheCapturingButton) {
    sim->mode = SimulatorMode::Active;
    dialog->show();
    dialog->onBindingButton(3, 0);
    // Hiding restores the simulator's mode but does not end the capture in the dialog, so after
    // reopening the other buttons and Done stay disabled until row 3's button is pressed again.
    dialog->hide();
    EXPECT_EQ(sim->mode, SimulatorMode::Active);
    EXPECT_EQ(dialog->captureRow(), 3);
    EXPECT_EQ(dialog->captureColumn(), 0);
    dialog->show();
    EXPECT_FALSE(dialog->row(0, 0).buttonEnabled);
    EXPECT_TRUE(dialog->row(0, 3).buttonEnabled);
    EXPECT_FALSE(dialog->doneEnabled());
    EXPECT_EQ(keyText(0, 0), "D");  // labels are shown again
    dialog->onBindingButton(3, 0);
    EXPECT_EQ(dialog->captureRow(), BindingsDialog::kNoRow);
    EXPECT_TRUE(dialog->doneEnabled());
    EXPECT_TRUE(dialog->row(0, 0).buttonEnabled);
}

TEST_F(Dialog, ClosingOverALatchedGameLatchesWhatIsHeld) {
    sim->latchHeldActions();
    dialog->show();
    input->queueKeyDown(4);  // player 1 fire
    // The key goes down while the dialog is open and is still held when it closes, so it must not
    // read as player 1 firing.
    tick();
    dialog->hide();
    EXPECT_EQ(sim->mode, SimulatorMode::ActiveLatched);
    EXPECT_EQ(sim->isActionDown(A::Fire, 1), 0);
}

// Drives the dialog's ImGui drawing with a headless context and a synthetic mouse.
class DialogDrawing : public Dialog {
protected:
    void SetUp() override {
        Dialog::SetUp();
        if (IsSkipped()) return;
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1280, 800);
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels;
        int w, h;
        // Builds the font atlas, which a renderer would otherwise do and which NewFrame needs; the
        // pixels themselves are not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        frame();
    }
    void TearDown() override {
        if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
        Dialog::TearDown();
    }
    void frame() {
        ImGui::NewFrame();
        dialog->draw();
        ImGui::Render();
    }
    void click(BindingsDialog::Rect r) {
        ImGuiIO& io = ImGui::GetIO();
        // An ImGui button acts when the mouse is released over it, so the move, the press and the
        // release each get a frame of their own.
        io.MousePos = ImVec2((r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
        frame();
        io.MouseDown[0] = true;
        frame();
        io.MouseDown[0] = false;
        frame();
    }
};

TEST_F(DialogDrawing, ButtonsStartAndEndCapturesAndDoneCloses) {
    dialog->show();
    frame();
    const BindingsDialog::Rect right = dialog->buttonRect(0, 0);
    // A rectangle without width would mean that the row was not laid out, and the clicks below
    // would prove nothing.
    ASSERT_GT(right.x1, right.x0);
    click(right);
    EXPECT_EQ(dialog->captureRow(), 0);
    EXPECT_EQ(dialog->captureColumn(), 0);
    click(dialog->doneRect());  // disabled during the capture
    EXPECT_TRUE(dialog->shown());
    click(dialog->buttonRect(1, 2));  // disabled too
    EXPECT_EQ(dialog->captureColumn(), 0);
    click(right);
    EXPECT_EQ(dialog->captureRow(), BindingsDialog::kNoRow);
    click(dialog->doneRect());
    EXPECT_FALSE(dialog->shown());
}

// The dialog is drawn inside the main window: at the picture's size (scale 1), at the default
// scale and on a full screen, "Done" and the first row's button lie inside it.
TEST_F(DialogDrawing, FitsTheWindowAtEverySize) {
    dialog->show();
    for (const ImVec2 size : {ImVec2(320, 200), ImVec2(640, 400), ImVec2(1280, 1024)}) {
        ImGui::GetIO().DisplaySize = size;
        frame();
        // ImGui can settle a window's layout a frame late, so the rectangles are read after a
        // second frame at the new size.
        frame();
        const auto inside = [&](BindingsDialog::Rect r) {
            return r.x0 >= 0 && r.y0 >= 0 && r.x1 <= size.x && r.y1 <= size.y && r.x0 < r.x1;
        };
        EXPECT_TRUE(inside(dialog->doneRect())) << size.x << " by " << size.y;
        EXPECT_TRUE(inside(dialog->buttonRect(0, 0))) << size.x << " by " << size.y;
    }
    click(dialog->doneRect());
    EXPECT_FALSE(dialog->shown());
}

}  // namespace
