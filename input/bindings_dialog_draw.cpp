#include <imgui.h>

#include <cstdio>

#include "input/bindings_dialog.h"

namespace {

// The dialog laid out in dialog units (361 by 250), each about two pixels.
constexpr float kWidth = 361, kHeight = 250;
constexpr float kButtonX[2] = {11, 184};
constexpr float kControllerLabelX[2] = {45, 218};
constexpr float kKeyLabelX[2] = {130, 302};
constexpr float kFirstRowY = 31, kRowStep = 17;
constexpr float kButtonW = 30, kButtonH = 14;

}  // namespace

void BindingsDialog::draw() {
    if (!shown_) return;
    // One dialog unit, from the font in use (about two pixels with ImGui's 13-pixel font).
    const float u = ImGui::GetFontSize() / 6.5f;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    const float titleBar = ImGui::GetFrameHeight();
    ImGui::SetNextWindowSize(ImVec2(kWidth * u, kHeight * u + titleBar), ImGuiCond_Always);
    bool open = true;
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar;
    bool hideNow = false;
    if (ImGui::Begin(kBindingsDialogTitle, &open, flags)) {
        const ImVec2 origin = ImGui::GetWindowPos();
        const auto at = [&](float x, float y) {
            ImGui::SetCursorScreenPos(ImVec2(origin.x + x * u, origin.y + titleBar + y * u));
        };
        const auto rectOfLastItem = [] {
            const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
            return Rect{a.x, a.y, b.x, b.y};
        };

        at(79, 10);
        ImGui::TextUnformatted("Player #1:");
        at(246, 10);
        ImGui::TextUnformatted("Player #2:");
        ImDrawList* lines = ImGui::GetWindowDrawList();
        for (float y : {22.0f, 206.0f, 223.0f}) {
            const ImVec2 a(origin.x + 11 * u, origin.y + titleBar + y * u);
            lines->AddLine(a, ImVec2(a.x + 339 * u, a.y), ImGui::GetColorU32(ImGuiCol_Separator));
        }

        for (int c = 0; c < kColumns; ++c) {
            for (int r = 0; r < kRows; ++r) {
                const Row& cell = rows_[c][r];
                if (!cell.exists) continue;
                const float y = kFirstRowY + kRowStep * static_cast<float>(r);
                if (cell.buttonVisible) {
                    at(kButtonX[c], y);
                    char id[48];
                    std::snprintf(id, sizeof id, "%s##%d_%d", rowCaption(r), c, r);
                    ImGui::BeginDisabled(!cell.buttonEnabled);
                    const bool pressed = ImGui::Button(id, ImVec2(kButtonW * u, kButtonH * u));
                    ImGui::EndDisabled();
                    buttonRects_[c][r] = rectOfLastItem();
                    if (pressed) onBindingButton(r, c);
                }
                // A press above may have changed the row; draw what it left.
                if (rows_[c][r].controllerLabel.visible) {
                    at(kControllerLabelX[c], y + 3);
                    ImGui::TextUnformatted(rows_[c][r].controllerLabel.text.c_str());
                }
                if (rows_[c][r].keyLabel.visible) {
                    at(kKeyLabelX[c], y + 3);
                    ImGui::TextUnformatted(rows_[c][r].keyLabel.text.c_str());
                }
            }
        }

        at(82, 210);
        ImGui::TextUnformatted(hint_.c_str());
        at(165, 230);
        ImGui::BeginDisabled(!doneEnabled_);
        hideNow = ImGui::Button("Done", ImVec2(kButtonW * u, kButtonH * u));
        ImGui::EndDisabled();
        doneRect_ = rectOfLastItem();
    }
    ImGui::End();
    // The close box is the dialog's Cancel, which closes it like "Done".
    if (hideNow || !open) hide();
}
