// Where the item ImGui laid out last lies, kept by the menu and the dialogs for their widgets.
#pragma once

#include <imgui.h>

#include "platform/menu.h"

namespace platform {

inline UiRect lastItemRect() {
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    return {min.x, min.y, max.x, max.y};
}

}  // namespace platform
