// The root of the front-end chain, owned by the application. For now it only shows the game's
// picture; the front-end screens hang below it as they arrive.
#pragma once

#include "states/state.h"

class MainState : public State {
public:
    void render() override;
};
