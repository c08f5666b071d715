#include "states/main_state.h"

#include "render/display.h"

void MainState::render() {
    if (theDisplay != nullptr) theDisplay->drawGamePicture();
}
