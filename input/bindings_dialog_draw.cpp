#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "input/bindings_dialog.h"
#include "input/input_manager.h"
#include "platform/dialog.h"

namespace {

// The widest texts a label can show, so that a capture never shifts the rows.
constexpr const char* kWidestControllerTexts[] = {"CTRL #00, AXIS #00 NEG", "CTRL #00, BTN #00",
                                                  kChooseBinding};

// The dialog is drawn inside the main window, which may be as small as the 320 by 200 picture:
// it is laid out in the window's font and sized to what the window can hold. Both players side by
// side when they fit across, else one below the other; the rows scroll when they do not fit down,
// while the hint, "Done" and the title bar with its close box always show.
struct Layout {
    float gap = 0;          // between a row's button and its controller label
    float buttonWidth = 0;
    float controllerX = 0;  // from the column's left
    float keyX = 0;
    float columnWidth = 0;
    float columnGap = 0;
    bool sideBySide = true;
};

Layout measure(const ImGuiStyle& style, float width) {
    Layout l;
    float caption = 0;
    for (int r = 0; r < BindingsDialog::kRows; ++r) {
        caption = std::max(caption, ImGui::CalcTextSize(BindingsDialog::rowCaption(r)).x);
    }
    float controller = 0;
    for (const char* text : kWidestControllerTexts) {
        controller = std::max(controller, ImGui::CalcTextSize(text).x);
    }
    float key = 0;
    for (uint32_t k = 0; k < kKeyCount; ++k) {
        key = std::max(key, ImGui::CalcTextSize(InputManager::keyName(k)).x);
    }
    l.buttonWidth = caption + 2 * style.FramePadding.x;
    l.columnGap = ImGui::GetFontSize();
    l.gap = style.ItemSpacing.x;
    // The two labels keep a full spacing between them, so that they never read as one.
    const auto columnWidth = [&] {
        return l.buttonWidth + l.gap + controller + style.ItemSpacing.x + key;
    };
    l.sideBySide =
        2 * columnWidth() + l.columnGap + 2 * style.WindowPadding.x + style.ScrollbarSize <= width;
    // One column below the other shares the width with the rows' scroll bar: the button's
    // caption, inside its frame, needs less room from the label.
    if (!l.sideBySide) l.gap = style.ItemInnerSpacing.x;
    l.controllerX = l.buttonWidth + l.gap;
    l.keyX = l.controllerX + controller + style.ItemSpacing.x;
    l.columnWidth = columnWidth();
    return l;
}

}  // namespace

void BindingsDialog::draw() {
    if (!shown_) return;
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // Below the menu bar while it shows.
    const ImVec2 area = viewport->WorkSize;
    const Layout l = measure(style, area.x);

    const float line = ImGui::GetTextLineHeightWithSpacing();
    const float rowStep = ImGui::GetFrameHeightWithSpacing();
    const float separator = style.ItemSpacing.y + 1.0f;
    const float header = line + separator;
    const float rowsHeight = l.sideBySide
                                 ? header + kRows * rowStep
                                 : 2 * header + (2 * kRows - 1) * rowStep + style.ItemSpacing.y;
    const float contentWidth = l.sideBySide ? 2 * l.columnWidth + l.columnGap : l.columnWidth;
    const float titleBar = ImGui::GetFrameHeight();
    float width = contentWidth + 2 * style.WindowPadding.x;
    // The hint takes as many lines as the width needs; the longer one decides, so that the
    // dialog keeps its size through a capture.
    const float wrap = std::min(width, area.x) - 2 * style.WindowPadding.x;
    const float hintHeight = std::max(ImGui::CalcTextSize(kBindingsHint, nullptr, false, wrap).y,
                                      ImGui::CalcTextSize(kCaptureHint, nullptr, false, wrap).y);
    // Below the rows: a spacing, a line, the hint, a line and "Done", each line and the hint
    // followed by a spacing.
    const float footer = style.ItemSpacing.y + separator + hintHeight + style.ItemSpacing.y +
                         separator + ImGui::GetFrameHeight();
    float height = titleBar + 2 * style.WindowPadding.y + rowsHeight + footer;
    if (height > area.y) width += style.ScrollbarSize;
    width = std::min(width, area.x);
    height = std::min(height, area.y);
    ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x + (area.x - width) / 2,
                                   viewport->WorkPos.y + (area.y - height) / 2),
                            ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(width, height), ImGuiCond_Always);

    bool open = true;
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
    bool hideNow = false;
    // The title bar holds the title and the close box; one id whichever title shows.
    const float titleRoom =
        width - 2 * style.FramePadding.x - ImGui::GetFontSize() - 2 * style.ItemInnerSpacing.x;
    const std::string title =
        std::string(platform::titleThatFits(kBindingsDialogTitle, kBindingsShortTitle, titleRoom)) +
        "###bindings";
    if (ImGui::Begin(title.c_str(), &open, flags)) {
        const auto rectOfLastItem = [] {
            const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
            return Rect{a.x, a.y, b.x, b.y};
        };
        // The rows take what the hint and "Done" leave.
        ImGui::BeginChild("rows", ImVec2(0, -footer), false);
        const auto columnHeader = [&](int c, float x) {
            ImGui::SetCursorPosX(x);
            ImGui::TextUnformatted(c == 0 ? "Player #1:" : "Player #2:");
        };
        const auto drawRow = [&](int c, int r, float x) {
            if (rows_[c][r].buttonVisible) {
                ImGui::SetCursorPosX(x);
                char id[48];
                std::snprintf(id, sizeof id, "%s##%d_%d", rowCaption(r), c, r);
                ImGui::BeginDisabled(!rows_[c][r].buttonEnabled);
                const bool pressed = ImGui::Button(id, ImVec2(l.buttonWidth, 0));
                ImGui::EndDisabled();
                buttonRects_[c][r] = rectOfLastItem();
                if (pressed) onBindingButton(r, c);
            } else {
                ImGui::SetCursorPosX(x);
                ImGui::Dummy(ImVec2(l.buttonWidth, ImGui::GetFrameHeight()));
            }
            // A press above may have changed the row; draw what it left.
            const Row& cell = rows_[c][r];
            if (cell.controllerLabel.visible) {
                ImGui::SameLine(x + l.controllerX);
                ImGui::TextUnformatted(cell.controllerLabel.text.c_str());
            }
            if (cell.keyLabel.visible) {
                ImGui::SameLine(x + l.keyX);
                ImGui::TextUnformatted(cell.keyLabel.text.c_str());
            }
        };
        const float left = ImGui::GetCursorPosX();
        if (l.sideBySide) {
            const float second = left + l.columnWidth + l.columnGap;
            columnHeader(0, left + l.controllerX);
            ImGui::SameLine(second + l.controllerX);
            ImGui::TextUnformatted("Player #2:");
            ImGui::Separator();
            for (int r = 0; r < kRows; ++r) {
                ImGui::AlignTextToFramePadding();
                drawRow(0, r, left);
                if (rows_[1][r].exists) {
                    ImGui::SameLine(second);
                    drawRow(1, r, second);
                }
            }
        } else {
            for (int c = 0; c < kColumns; ++c) {
                if (c > 0) ImGui::Spacing();
                columnHeader(c, left);
                ImGui::Separator();
                for (int r = 0; r < kRows; ++r) {
                    if (!rows_[c][r].exists) continue;
                    ImGui::AlignTextToFramePadding();
                    drawRow(c, r, left);
                }
            }
        }
        ImGui::EndChild();

        ImGui::Separator();
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextUnformatted(hint_.c_str());
        ImGui::PopTextWrapPos();
        ImGui::Separator();
        const float doneWidth = l.buttonWidth;
        ImGui::SetCursorPosX((ImGui::GetWindowWidth() - doneWidth) / 2);
        ImGui::BeginDisabled(!doneEnabled_);
        hideNow = ImGui::Button("Done", ImVec2(doneWidth, 0));
        ImGui::EndDisabled();
        doneRect_ = rectOfLastItem();
    }
    ImGui::End();
    const auto down = [](ImGuiKey key) {
        const int index = ImGui::GetKeyIndex(key);
        return index >= 0 && ImGui::IsKeyDown(index);
    };
    if (!captureRunning_ && !keysWithCapture_) {
        if (doneEnabled_ && platform::returnPressed()) hideNow = true;
        if (platform::escapePressed()) open = false;
    } else if (!captureRunning_ && !down(ImGuiKey_Enter) && !down(ImGuiKey_KeyPadEnter) && !down(ImGuiKey_Escape)) {
        // Only now: a key that a capture bound in this frame's tick is down in this frame too.
        keysWithCapture_ = false;
    }
    // The close box is the dialog's Cancel, which closes it like "Done".
    if (hideNow || !open) hide();
}
