// Every routine's entry address is named once, in the header of the folder that owns the routine
// (the folder whose registry row holds the address). Each folder's entry namespace takes the
// others' names from here, so a caller elsewhere uses the owner's constant, never a copy of it; a
// name two folders both defined would make every use of it ambiguous.
#pragma once

#include "game/behaviours/behaviours.h"
#include "game/bobs/bobs.h"
#include "game/camera/camera.h"
#include "game/display/display.h"
#include "game/entities/entities.h"
#include "game/flow/flow.h"
#include "game/frontend/frontend.h"
#include "game/helpers/helpers.h"
#include "game/loading/loading.h"
#include "game/map/map.h"
#include "game/navigation/navigation.h"
#include "game/party/party.h"
#include "game/players/players.h"
#include "game/playfield/playfield.h"
#include "game/sequences/sequences.h"
#include "game/sound/sound.h"
#include "game/update/update.h"
#include "game/weapons/weapons.h"

namespace game::entries {
using namespace game::behaviours::entry;
using namespace game::bobs::entry;
using namespace game::camera::entry;
using namespace game::display::entry;
using namespace game::entities::entry;
using namespace game::flow::entry;
using namespace game::frontend::entry;
using namespace game::helpers::entry;
using namespace game::loading::entry;
using namespace game::map::entry;
using namespace game::navigation::entry;
using namespace game::party::entry;
using namespace game::players::entry;
using namespace game::playfield::entry;
using namespace game::sequences::entry;
using namespace game::sound::entry;
using namespace game::update::entry;
using namespace game::weapons::entry;
}  // namespace game::entries
