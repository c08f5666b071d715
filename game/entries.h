// Every routine's entry address is named once, in the entries header of the folder that owns the
// routine (the folder whose registry row holds the address). Each folder's entry namespace takes
// the others' names from here, so a caller elsewhere uses the owner's constant, never a copy of it;
// a name two folders both defined would make every use of it ambiguous. Only the constants-only
// entries headers are gathered: a folder that names another's entry does not depend on that
// folder's routines or variables, which keeps the folders' layering free of cycles.
#pragma once

#include "game/behaviours/behaviours_entries.h"
#include "game/bobs/bobs_entries.h"
#include "game/camera/camera_entries.h"
#include "game/display/display_entries.h"
#include "game/entities/entities_entries.h"
#include "game/flow/flow_entries.h"
#include "game/frontend/frontend_entries.h"
#include "game/helpers/helpers_entries.h"
#include "game/loading/loading_entries.h"
#include "game/map/map_entries.h"
#include "game/navigation/navigation_entries.h"
#include "game/party/party_entries.h"
#include "game/players/players_entries.h"
#include "game/playfield/playfield_entries.h"
#include "game/sequences/sequences_entries.h"
#include "game/sound/sound_entries.h"
#include "game/update/update_entries.h"
#include "game/weapons/weapons_entries.h"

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
