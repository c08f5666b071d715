// Every routine's entry address is named once, in game/entries/<folder>.h of the folder that owns
// the routine (whose registry row holds the address). Each folder's entry namespace takes
// the others' names from here, so a caller elsewhere uses the owner's constant, never a copy of it;
// a name two folders both defined would make every use of it ambiguous. Only the constants-only
// entries headers are gathered: a folder that names another's entry does not depend on that
// folder's routines or variables, which keeps the folders' layering free of cycles.
#pragma once

#include "game/entries/behaviours.h"
#include "game/entries/bobs.h"
#include "game/entries/camera.h"
#include "game/entries/display.h"
#include "game/entries/entities.h"
#include "game/entries/flow.h"
#include "game/entries/frontend.h"
#include "game/entries/helpers.h"
#include "game/entries/loading.h"
#include "game/entries/map.h"
#include "game/entries/navigation.h"
#include "game/entries/party.h"
#include "game/entries/players.h"
#include "game/entries/playfield.h"
#include "game/entries/sequences.h"
#include "game/entries/sound.h"
#include "game/entries/update.h"
#include "game/entries/weapons.h"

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
