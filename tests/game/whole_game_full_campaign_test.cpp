// The synthetic campaign played as a player's evening, in one run: from the title into a game with
// the computer partner, sixteen levels in four worlds, each left by its gate after the level's
// enemy is shot and its pickup taken; the tallies, the shops after every second level with the
// password page at the start of each new world; the final battle, the ending and the results,
// back to the front end. Then each password the pages showed, typed into a new session.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/camera/camera.h"
#include "game/flow/flow.h"
#include "game/flow/flow_vars.h"
#include "game/frontend/frontend.h"
#include "game/frontend/frontend_vars.h"
#include "game/loading/loading_vars.h"
#include "game/party/party.h"
#include "game/party/party_vars.h"
#include "game/sequences/sequences.h"
#include "game/sound/sound_vars.h"
#include "game/update/update_vars.h"
#include "runtime/machine.h"
#include "tests/game/whole_game_common.h"
#include "tests/game/whole_game_fixture.h"
#include "tests/harness/synthetic_bobs.h"
#include "tests/harness/synthetic_campaign.h"
#include "tests/harness/synthetic_enemies.h"
#include "tests/harness/synthetic_scripts.h"
#include "tests/harness/synthetic_sound.h"

namespace {

using namespace vxtest::whole_game;
namespace fe = game::frontend;
namespace party = game::party;

// Where player 1 stands to be taken by the gate below the entry.
constexpr int kGateX = 368, kGateY = 800;
// Up here the view's centre is in the second zone of a level that has one.
constexpr int kSecondZoneY = 700;

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// A level as the run met it.
struct Visit {
    uint16_t level = 0;
    uint64_t frame = 0;  // its first frame of play
    std::vector<std::string> requests;  // data files asked for since the level before began
    uint32_t score = 0, money = 0, partnerMoney = 0;
    uint16_t lives = 0;
    uint32_t specials[2] = {0, 0};  // each player's four special slots
    uint16_t selectedSpecial[2] = {0, 0};
    std::string scoreDigits, livesDigits;
    bool panelSeen = false;  // the digits and the view recorded
    std::array<int, 5> tilesShown{};  // tilesOfTheView() as the level began
    bool worldBankLoaded = false;  // the sample bank's bytes are the level's world's
    std::vector<uint16_t> tracks;  // the music tracks of its play, in turn
    int driverModule = -1;  // the world whose music module the sound driver reads as play begins (4: none)
    // The enemy pool's active records of a type, on the enemy's second frame in play: each one's
    // type and shown frame.
    std::vector<std::pair<uint8_t, uint16_t>> enemies;
    bool enemySeen = false;  // recorded in `enemies`
    // The effect notes started from the effect instrument's sample in its play: the world whose
    // bytes each channel read there (4: none), and the notes' periods.
    std::set<int> effectSamples;
    std::set<uint16_t> effectPeriods;
    // The tracks the host was asked to play from the level before's play to this one's end.
    std::vector<uint8_t> hostTracks;
    uint32_t heapCursor = 0;
    int cacheEntries = 0;
    uint32_t fundsAtTally = 0;
    bool tally = false, shop = false, password = false;
    uint16_t passwordLevel = 0;  // levelIndex while the password page was up
    std::vector<uint8_t> passwordText;
    // What the page's password carries of the two players, as the page left them.
    uint16_t pageLives[2] = {0, 0};
    uint32_t pageMoney[2] = {0, 0};
    std::vector<uint8_t> pageStats;  // both players' energy, speed, skill and weapon power
};

struct CampaignRecord {
    std::vector<Visit> visits;
    std::vector<uint8_t> startStats;  // playerStats() as level 1 began
    uint64_t battleAt = 0, endingAt = 0, resultsAt = 0;
    bool frontEndAgain = false;
    uint64_t frames = 0;
    bool unbuilt = false;
};

int cacheEntriesInUse() {
    int n = 0;
    for (int i = 0; i < game::loading::kCacheEntries; ++i) {
        if ((readWord(var(vars::kFileCache + i * game::loading::kCacheEntrySize)) & 0x8000) == 0) ++n;
    }
    return n;
}

// Both players' energy, speed, partner's skill and weapon power: with the stats the characters
// start with, their upgrade value is the one the password takes off again.
std::vector<uint8_t> playerStats() {
    std::vector<uint8_t> stats;
    for (uint32_t e : {var(vars::kPlayer1Entity), var(vars::kPlayer2Entity)}) {
        stats.push_back(readByte(e + vars::kEntityEnergy));
        for (int32_t word : {vars::kEntitySpeed, vars::kEntityAiLevel, vars::kEntityWeaponPower}) {
            stats.push_back(readByte(e + word));
            stats.push_back(readByte(e + word + 1));
        }
    }
    return stats;
}

// The whole map cells of the view on show counted by the world whose tile each shows, read back
// pixel by pixel; the last count is of cells that show no world's tile (a bob stands on them).
std::array<int, 5> tilesOfTheView() {
    static const std::map<std::array<uint8_t, 128>, uint16_t> kWorldOfTile = [] {
        std::map<std::array<uint8_t, 128>, uint16_t> worlds;
        for (uint16_t w = 0; w < vxtest::kCampaignWorlds; ++w) {
            for (const std::array<uint8_t, 128>& t : vxtest::campaignTiles(w)) worlds[t] = w;
        }
        return worlds;
    }();
    constexpr int kViewWidth = 320, kViewLines = 176;
    std::array<int, 5> counts{};
    const uint32_t screen = readLong(var(vars::kShownScreen));
    // Columns count from the buffer's first, the camera's x rounded down to a tile.
    const int top = readWord(var(vars::kCameraY));
    for (int row = (top + 15) / 16; 16 * row - top + 16 <= kViewLines; ++row) {
        for (int x = 0; x + 16 <= kViewWidth; x += 16) {
            const int y = 16 * row - top;
            // The cell as a tile stores it: each line the four planes' words in turn.
            std::array<uint8_t, 128> shown{};
            for (int line = 0; line < 16; ++line) {
                for (int px = 0; px < 16; ++px) {
                    const uint8_t c = vxtest::playfieldColour(screen, x + px, y + line);
                    for (int p = 0; p < 4; ++p) {
                        if ((c >> p) & 1) shown[static_cast<size_t>(8 * line + 2 * p + px / 8)] |= static_cast<uint8_t>(0x80 >> (px % 8));
                    }
                }
            }
            const auto w = kWorldOfTile.find(shown);
            ++counts[w == kWorldOfTile.end() ? 4 : w->second];
        }
    }
    return counts;
}

// The world's sample bank in the sample area: every byte of it but the effect sample's first
// word, which the sound driver silences in memory once a note has started from it.
bool holdsTheWorldsBank(uint16_t world) {
    const std::vector<uint8_t> bank = vxtest::campaignSampleBank(world);
    const uint32_t base = readLong(var(game::sound::kWorldBankBase));
    constexpr uint32_t silenced = vxtest::kCampaignEffectSample - vxtest::kCampaignWorldBank;
    if (bank.size() < silenced + 2 || uint64_t{base} + bank.size() > kMemorySize) return false;
    return std::equal(bank.begin(), bank.begin() + silenced, emulatedMemory + base) &&
           std::equal(bank.begin() + silenced + 2, bank.end(), emulatedMemory + base + silenced + 2);
}

// The tracks the host is asked to play (its play-track service), in turn.
std::vector<uint8_t> hostTracks;
Routine hostPlayTrack = nullptr;
void recordHostTrack(uint32_t entryAddress) {
    hostTracks.push_back(static_cast<uint8_t>(D(0).getWord()));
    if (hostPlayTrack != nullptr) hostPlayTrack(entryAddress);
}

// The channels that start a note of the effect instrument read its sample, which lies in the
// world's bank: which world's bytes they read (the note's first word is silenced in memory).
void hearTheEffects(Visit& visit) {
    namespace snd = game::sound;
    static const std::array<std::vector<uint8_t>, vxtest::kCampaignWorlds> banks = [] {
        std::array<std::vector<uint8_t>, vxtest::kCampaignWorlds> b;
        for (uint16_t w = 0; w < vxtest::kCampaignWorlds; ++w) b[w] = vxtest::campaignSampleBank(w);
        return b;
    }();
    constexpr uint32_t from = vxtest::kCampaignEffectSample - vxtest::kCampaignWorldBank;
    const uint32_t area = readLong(var(snd::kSampleAreaBase));
    for (uint32_t c = 0; c < 4; ++c) {
        const uint32_t regs = snd::kAudioRegisters + 16 * c;
        // A note start: the instrument's note part, 0x40 words, before the loop takes over.
        if (readLong(regs) != area + vxtest::kCampaignEffectSample || readWord(regs + snd::kAudioLength) != 0x40) continue;
        int world = 4;
        for (uint16_t w = 0; w < vxtest::kCampaignWorlds; ++w) {
            const std::vector<uint8_t>& bank = banks[w];
            if (bank.size() >= from + 0x80 &&
                std::equal(bank.begin() + from + 2, bank.begin() + from + 0x80, emulatedMemory + area + vxtest::kCampaignEffectSample + 2)) {
                world = w;
            }
        }
        visit.effectSamples.insert(world);
        visit.effectPeriods.insert(readWord(regs + snd::kAudioPeriod));
    }
}

// The world whose music module the sound driver reads its envelopes, songs, tracks and patterns
// from, through the table addresses it keeps (4: no world's); the instruments, which starting the
// driver relocates in place, are left out.
int moduleOfTheDriver() {
    static const std::array<std::vector<uint8_t>, vxtest::kCampaignWorlds> modules = [] {
        std::array<std::vector<uint8_t>, vxtest::kCampaignWorlds> m;
        for (uint16_t w = 0; w < vxtest::kCampaignWorlds; ++w) m[w] = vxtest::campaignMusic(w);
        return m;
    }();
    auto longAt = [](const std::vector<uint8_t>& bytes, size_t at) {
        return static_cast<uint32_t>(bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3]);
    };
    for (uint16_t w = 0; w < vxtest::kCampaignWorlds; ++w) {
        const std::vector<uint8_t>& m = modules[w];
        bool same = true;
        size_t at = 8;  // each chunk: its length, then its bytes
        for (uint32_t chunk = 0; chunk < 7 && same; ++chunk) {
            same = at + 4 <= m.size() && at + 4 + longAt(m, at) <= m.size();
            if (!same) break;
            const uint32_t length = longAt(m, at);
            const uint32_t data = readLong(vars::kSoundDriverState + game::sound::kDriverInstrumentTable + 4 * chunk);
            if (chunk > 0) {
                same = data >= 4 && uint64_t{data} + length <= kMemorySize && readLong(data - 4) == length &&
                       std::equal(m.begin() + static_cast<long>(at) + 4, m.begin() + static_cast<long>(at + 4 + length), emulatedMemory + data);
            }
            at += 4 + length;
        }
        if (same) return w;
    }
    return 4;
}

// The enemy pool's active records of a type (the players' shots have none): each one's type and
// the frame it shows.
std::vector<std::pair<uint8_t, uint16_t>> enemiesInPlay() {
    std::vector<std::pair<uint8_t, uint16_t>> enemies;
    for (int i = 0; i < 20; ++i) {
        const uint32_t e = var(vars::kEntityTable + i * vars::kEntityRecordSize);
        if (active(e) && readByte(e + vars::kEntityType) != 0) enemies.emplace_back(readByte(e + vars::kEntityType), readWord(e + vars::kEntityFrame));
    }
    return enemies;
}

// An enemy of the pool in play that is not dying.
bool enemyStanding() {
    for (int i = 0; i < 20; ++i) {
        const uint32_t e = var(vars::kEntityTable + i * vars::kEntityRecordSize);
        if (active(e) && readByte(e + vars::kEntityType) != 0 && readByte(e + vars::kEntityClass) != kPickupClass &&
            (readByte(e + vars::kEntityStateFlags) & 0x08) == 0) {
            return true;
        }
    }
    return false;
}

// The game's own front end the first time gameMain enters it, from the title into level 1; once
// the campaign has begun, the game coming back to it ends the run.
Routine gamesFrontEnd = nullptr;
bool campaignBegun = false;
void frontEndOnce(uint32_t entryAddress) {
    if (campaignBegun && entryAddress == fe::entry::kRunFrontEnd) {
        holdAtFrontEnd(entryAddress);
    } else {
        gamesFrontEnd(entryAddress);
    }
}

// The scripted player. It looks at the game as each vertical blank's routines leave it and goes
// by what the game shows, never by a count of blanks, which with blanks drawn anywhere is not a
// count of the game's frames: in play it counts frames of play (the per-frame loop coming round),
// and it is in play only once the loop has come round since the last screen that waits for the
// player (the title's, a level's opening, the tally, the shop, the password page, the ending, the
// results). A player that took a frame whose work runs past a few blanks for the end of play
// pressed the screens' fire in the middle of a level and shot the enemy from out of view, where
// the game clears the pickup the enemy drops. From the title, fire on each screen into
// a game with the computer partner; in a level, right to within a shot's reach of the enemy, a
// shot at it until it goes down, onto its pickup until it is taken, up into the second zone where
// the level has one, then down into the gate; between levels fire every 40 blanks, and in the
// shop right onto its exit before the fire.
CampaignRecord playTheCampaign(vxtest::GameRun& run, uint64_t lastFrame = 20000) {
    CampaignRecord r;
    run.script = {{0, false, 0}};
    const uint32_t p1 = var(flow::kPlayer1Entity);
    int16_t playing = -1;
    int phase = 0;
    // Frames of play: the per-frame loop's boundaries so far; when the phase began, when the
    // level's play began, and the count when a waiting screen was last seen.
    size_t phaseAt = 0, playAt = 0, screenAt = 0, battleAt = 0;
    uint64_t nextPress = 0;
    size_t seenRequests = 0;
    bool wantFire = false, pushedFire = false, pickupSeen = false;
    uint16_t wantJoy = 0, pushedJoy = 0;
    std::vector<std::string> requests;
    Visit* visit = nullptr;
    auto policy = [&](uint64_t f) {
        for (; seenRequests < run.folder.requests.size(); ++seenRequests) requests.push_back(upper(run.folder.requests[seenRequests]));
        const bool password = running(fe::entry::kShowPasswordScreen);
        const bool shop = running(party::entry::kRunShopScreen);
        const bool tally = running(party::entry::kRunLevelEnd);
        if (visit != nullptr) {
            if (tally && !visit->tally) {
                visit->tally = true;
                visit->fundsAtTally = readLong(var(flow::kPartyFunds));
            }
            visit->shop = visit->shop || shop;
            // The text as the page leaves it.
            if (password && readByte(var(fe::kPasswordTextValid)) != 0) {
                visit->password = true;
                visit->passwordLevel = readWord(var(flow::kLevelIndex));
                visit->passwordText.clear();
                for (uint32_t i = 0; i < 12; ++i) visit->passwordText.push_back(readByte(fe::kPasswordText + i));
                for (int p = 0; p < 2; ++p) {
                    visit->pageLives[p] = readWord(var(vars::kPlayerLives + 2 * p));
                    visit->pageMoney[p] = readLong(var((p == 0 ? vars::kPlayer1Profile : vars::kPlayer2Profile) + party::kProfileMoney));
                }
                visit->pageStats = playerStats();
            }
        }
        const bool ending = running(game::sequences::entry::kRunEndingSequence);
        if (r.endingAt == 0 && ending) r.endingAt = f;
        const bool results = running(fe::entry::kShowResultsScreen);
        if (r.resultsAt == 0 && results) r.resultsAt = f;
        const size_t play = run.boundaries.size();
        if (password || shop || tally || ending || results || running(fe::entry::kRunFrontEnd) ||
            running(flow::entry::kRunLevelStartSequence)) {
            screenAt = play;
        }
        const bool inPlay = play > screenAt && readByte(var(flow::kLevelState)) == 0 && active(p1);
        const auto loaded = static_cast<int16_t>(readWord(var(vars::kLoadedLevel)));
        if (!inPlay) {
            wantJoy = 0;
            if (f >= nextPress) nextPress = f + (results ? 200 : 40);
            if (f + 36 < nextPress) return;
            if (shop && !password && readWord(var(party::kMenuCursor)) != 8) {
                wantJoy = kRight;
            } else {
                wantFire = true;
            }
            return;
        }
        const int x = readWord(p1 + vars::kEntityX), y = readWord(p1 + vars::kEntityY);
        if (readByte(var(flow::kFinalBattleFlag)) != 0) {
            // The boss a few tiles right, shot down twice: right to face it, then fire.
            if (r.battleAt == 0) {
                r.battleAt = f;
                battleAt = play;
                placeBossRightOf(x, y, 10);
            }
            wantJoy = play < battleAt + 30 ? kRight : 0;
            wantFire = play >= battleAt + 30 && (play - battleAt) % 6 < 2;
            return;
        }
        if (loaded != playing) {
            campaignBegun = true;
            playing = loaded;
            phase = 0;
            phaseAt = play;
            playAt = play;
            pickupSeen = false;
            r.visits.push_back({});
            visit = &r.visits.back();
            visit->level = static_cast<uint16_t>(loaded);
            if (r.visits.size() == 1) r.startStats = playerStats();
            visit->frame = f;
            visit->requests = std::move(requests);
            requests.clear();
            visit->score = readLong(var(flow::kPlayerScore)) & 0x7FFFFFFF;
            visit->money = readLong(var(vars::kPlayer1Profile + party::kProfileMoney));
            visit->partnerMoney = readLong(var(vars::kPlayer2Profile + party::kProfileMoney));
            for (int p = 0; p < 2; ++p) {
                const int32_t profile = p == 0 ? vars::kPlayer1Profile : vars::kPlayer2Profile;
                visit->specials[p] = readLong(var(profile + flow::kProfileSpecialSlots));
                visit->selectedSpecial[p] = readWord(var(profile + flow::kProfileSelectedSpecial));
            }
            visit->lives = readWord(var(vars::kPlayerLives)) & 0x7FFF;
            visit->worldBankLoaded = holdsTheWorldsBank(vxtest::campaignWorld(visit->level));
            visit->heapCursor = readLong(var(game::loading::kLevelHeapCursor));
            visit->cacheEntries = cacheEntriesInUse();
            visit->driverModule = moduleOfTheDriver();
        }
        // Twenty frames into play; a frame can start before the blank has taken the flip of the
        // one before, so two may pass between two looks.
        if (play >= playAt + 20 && !visit->panelSeen) {
            visit->panelSeen = true;
            visit->tilesShown = tilesOfTheView();
            visit->scoreDigits = panelDigits[{56, 14}];
            visit->livesDigits = panelDigits[{16, 2}];
        }
        // The level's first screen may not be on show by then: while no world's tile is, look
        // again, up to 300 frames into play.
        const bool noTileShown = std::all_of(visit->tilesShown.begin(), visit->tilesShown.begin() + 4, [](int n) { return n == 0; });
        if (play > playAt + 20 && play <= playAt + 300 && noTileShown) visit->tilesShown = tilesOfTheView();
        visit->hostTracks.insert(visit->hostTracks.end(), hostTracks.begin(), hostTracks.end());
        hostTracks.clear();
        hearTheEffects(*visit);
        // The enemy as soon as its animation has run: a spawned record shows frame 0 until then,
        // which can last more than one frame of play.
        if (phase < 2 && !visit->enemySeen) {
            const std::vector<std::pair<uint8_t, uint16_t>> enemies = enemiesInPlay();
            const bool animated = std::none_of(enemies.begin(), enemies.end(), [](const auto& e) { return e.second == 0; });
            if (!enemies.empty() && animated) {
                visit->enemies = enemies;
                visit->enemySeen = true;
            }
        }
        const uint16_t track = readWord(var(vars::kCurrentMusicTrack));
        if (visit->tracks.empty() || visit->tracks.back() != track) visit->tracks.push_back(track);
        auto steer = [&](int tx, int ty) {
            wantJoy = x < tx - 3 ? kRight : x > tx + 3 ? kLeft : y < ty - 3 ? kDown : y > ty + 3 ? kUp : 0;
            return wantJoy == 0;
        };
        switch (phase) {
        case 0: {  // right to within a shot's reach of where the enemy is parked
            const std::vector<uint8_t> placed = vxtest::levelPlacements(visit->level);
            if (placed.size() < 4) {
                ADD_FAILURE() << "level " << visit->level << " places no enemy";
                runState = Stopping;
                return;
            }
            const int ex = placed[2] << 8 | placed[3];
            wantJoy = kRight;
            if (play >= phaseAt + 10 && x >= ex - 64) phase = 1, phaseAt = play, wantJoy = 0;
            break;
        }
        case 1: {
            // A shot, and another every 60 frames of play (a shot's flight) while the enemy
            // stands; on once it is down, or after 120 frames (the score's check tells).
            const bool standing = enemyStanding();
            const size_t into = play - phaseAt;
            wantFire = standing && into >= 4 && (into - 4) % 60 < 4;
            if ((!standing && into >= 8) || into >= 120) phase = 2, phaseAt = play;
            break;
        }
        case 2: {
            // Onto the pickup until it is taken; on when none came within 60 frames of play
            // (the tally's check tells).
            int px = -1, py = -1;
            for (int i = 0; i < 20; ++i) {
                const uint32_t e = var(vars::kEntityTable + i * vars::kEntityRecordSize);
                if (active(e) && readByte(e + vars::kEntityClass) == kPickupClass) {
                    px = readWord(e + vars::kEntityX), py = readWord(e + vars::kEntityY);
                }
            }
            if (px >= 0) {
                pickupSeen = true;
                steer(px, py);
            }
            if ((px < 0 && (pickupSeen || play > phaseAt + 60)) || play > phaseAt + 300) phase = 3;
            break;
        }
        case 3:
            if (!vxtest::campaignLevelHasTwoZones(visit->level) || steer(kGateX, kSecondZoneY)) phase = 4;
            break;
        case 4:
            if (steer(kGateX, kGateY)) phase = 5;
            break;
        default:
            wantJoy = kDown;
        }
    };
    run.afterBlank = [&](uint64_t f) {
        wantFire = false;
        policy(f);
        if (wantFire != pushedFire || wantJoy != pushedJoy) run.script.push_back({f + 1, wantFire, wantJoy});
        pushedFire = wantFire;
        pushedJoy = wantJoy;
    };
    frontEndEntered = false;
    campaignBegun = false;
    panelDigits.clear();
    drawPanelDigits = replaceRoutine(game::camera::entry::kDrawPanelDigits, &recordPanelDigits);
    gamesFrontEnd = replaceRoutine(fe::entry::kRunFrontEnd, &frontEndOnce);
    hostTracks.clear();
    hostPlayTrack = replaceRoutine(kPlayTrackService, &recordHostTrack);
    run.stopAtFrame = lastFrame;
    r.unbuilt = !run.enter(flow::entry::kGameMain).empty();
    replaceRoutine(fe::entry::kRunFrontEnd, gamesFrontEnd);
    replaceRoutine(kPlayTrackService, hostPlayTrack);
    replaceRoutine(game::camera::entry::kDrawPanelDigits, drawPanelDigits);
    run.afterBlank = nullptr;
    r.frontEndAgain = frontEndEntered;
    r.frames = run.frames;
    return r;
}

void campaign(vxtest::SyntheticGame& g) { vxtest::growToTheCampaign(g); }

class WholeGameFullCampaign : public vxtest::WholeGameOf<&campaign> {
protected:
    void SetUp() override {
        WholeGameOf::SetUp();
        // One run serves every test; it is long.
        static const CampaignRecord kRun = playTheCampaign(run_);
        r_ = &kRun;
        ASSERT_FALSE(r_->unbuilt) << "the run reached a routine not built yet";
        ASSERT_EQ(r_->visits.size(), vxtest::kCampaignLevels) << "levels played, run ended at frame " << r_->frames;
    }
    const CampaignRecord* r_ = nullptr;
};

// The levels start in order, each asking for its own map file; a world's first level also asks
// for the world's tile set and sample bank, and the bank is in the sample area as its levels play,
// with the world's first zone track. No other level asks for them again. The view shows the
// world's tiles.
void expectTheSixteenLevelsStartInOrderWithTheirWorldsFiles(const CampaignRecord& r) {
    for (uint16_t l = 0; l < vxtest::kCampaignLevels; ++l) {
        SCOPED_TRACE("level index " + std::to_string(l));
        const Visit& v = r.visits[l];
        const uint16_t w = vxtest::campaignWorld(l);
        EXPECT_EQ(v.level, l);
        const std::set<std::string> asked(v.requests.begin(), v.requests.end());
        EXPECT_EQ(asked.count(upper(std::string(1, static_cast<char>('a' + l)) + "level.bin")), 1u);
        std::set<std::string> worldFiles = {upper(vxtest::campaignSampleBankFile(w))};
        for (const std::string& name : vxtest::campaignTileSetFiles(w)) worldFiles.insert(upper(name));
        for (const std::string& name : worldFiles) {
            EXPECT_EQ(asked.count(name), l % 4 == 0 ? 1u : 0u) << name;
        }
        // Level 1's were the game's start too; behind it only the levels' and the worlds' files,
        // and the shop's picture.
        for (const std::string& name : l == 0 ? std::vector<std::string>{} : v.requests) {
            EXPECT_TRUE(name.find("LEVEL") != std::string::npos || worldFiles.count(name) != 0 || name == "DATA0.BIN")
                << "asked for " << name;
        }
        if (l % 4 == 0) {
            EXPECT_TRUE(v.worldBankLoaded) << "the world's samples";
        }
        ASSERT_FALSE(v.tracks.empty());
        EXPECT_EQ(v.tracks.front(), vxtest::campaignZoneTrack(w, 1)) << "the world's start track";
        // The view's 200 whole cells show the world's tiles, but for the few under the players,
        // the enemy and the pickup.
        for (uint16_t other = 0; other < vxtest::kCampaignWorlds; ++other) {
            if (other == w) {
                EXPECT_GE(v.tilesShown[other], 190) << "cells showing the world's tiles";
            } else {
                EXPECT_EQ(v.tilesShown[other], 0) << "cells showing world " << other + 1 << "'s tiles";
            }
        }
    }
}
TEST_F(WholeGameFullCampaign, TheSixteenLevelsStartInOrderWithTheirWorldsFiles) { expectTheSixteenLevelsStartInOrderWithTheirWorldsFiles(*r_); }

// The music follows the view's zone: in the one level of each world with a second zone it changes
// to that zone's track as player 1 walks up into it and back as it comes down to the gate; in the
// others it never changes. The host plays what the game asks.
void expectTheZoneMusicChangesInsideOneLevelOfEachWorld(const CampaignRecord& r) {
    for (uint16_t l = 0; l + 1 < vxtest::kCampaignLevels; ++l) {
        SCOPED_TRACE("level index " + std::to_string(l));
        const uint16_t w = vxtest::campaignWorld(l);
        const uint8_t first = vxtest::campaignZoneTrack(w, 1), second = vxtest::campaignZoneTrack(w, 2);
        const std::vector<uint16_t> expected =
            vxtest::campaignLevelHasTwoZones(l) ? std::vector<uint16_t>{first, second, first} : std::vector<uint16_t>{first};
        EXPECT_EQ(r.visits[l].tracks, expected);
        // What the player hears: once the music stopped (track 0) for the level's loading, the
        // host plays those tracks in turn; before it, the shop's track where a shop came (a new
        // game opens with one too).
        const std::vector<uint8_t>& host = r.visits[l].hostTracks;
        const auto stopped = std::find(host.rbegin(), host.rend(), 0);
        ASSERT_NE(stopped, host.rend()) << "the music never stopped for the level";
        EXPECT_EQ(std::vector<uint16_t>(stopped.base(), host.end()), expected) << "the host's tracks";
        EXPECT_EQ(std::count(host.begin(), stopped.base(), party::kShopMusicTrack), l % 2 == 0 ? 1 : 0);
    }
}
TEST_F(WholeGameFullCampaign, TheZoneMusicChangesInsideOneLevelOfEachWorld) { expectTheZoneMusicChangesInsideOneLevelOfEachWorld(*r_); }

// What the player hears of each world's samples and module: the effects of play (the shots' fire
// sound, one of four variants, and the enemy's death sound, which only the second world plays)
// start their notes from the effect instrument's sample, which lies in the world's bank; the
// channels read the level's world's bytes there, never another world's, at the periods of the
// notes the world's module gives the effects.
void expectTheEffectsSoundFromTheWorldsOwnSamples(const CampaignRecord& r) {
    for (uint16_t l = 0; l < vxtest::kCampaignLevels; ++l) {
        SCOPED_TRACE("level index " + std::to_string(l));
        const Visit& v = r.visits[l];
        const uint16_t w = vxtest::campaignWorld(l);
        auto period = [w](uint8_t pattern) { return vxtest::soundedPeriod(vxtest::campaignEffectNote(w, pattern)); };
        std::set<uint16_t> shots;
        for (const vxtest::SoundedVariant& fire : vxtest::kSoundedFireVariants) shots.insert(period(fire.pattern));
        const uint16_t death = period(vxtest::kSoundedExplosionPattern);
        EXPECT_EQ(v.effectSamples, std::set<int>{w}) << "the worlds whose samples the effects read (4: none)";
        EXPECT_TRUE(std::any_of(v.effectPeriods.begin(), v.effectPeriods.end(), [&](uint16_t p) { return shots.count(p) != 0; }))
            << "a shot heard";
        EXPECT_EQ(v.effectPeriods.count(death), w == 1 ? 1u : 0u) << "the enemy's death";
        for (uint16_t p : v.effectPeriods) EXPECT_TRUE(shots.count(p) != 0 || p == death) << "period " << p;
    }
}
TEST_F(WholeGameFullCampaign, TheEffectsSoundFromTheWorldsOwnSamples) { expectTheEffectsSoundFromTheWorldsOwnSamples(*r_); }

// Each level's play begins with the sound driver reading the world's own music module, and the
// enemy met there is the world's type, standing on the world's frame.
void expectTheWorldsModuleAndEnemyAtEachLevelsStart(const CampaignRecord& r) {
    for (uint16_t l = 0; l < vxtest::kCampaignLevels; ++l) {
        SCOPED_TRACE("level index " + std::to_string(l));
        const Visit& v = r.visits[l];
        const uint16_t w = vxtest::campaignWorld(l);
        EXPECT_EQ(v.driverModule, w) << "the world whose module the sound driver reads (4: none)";
        const std::vector<std::pair<uint8_t, uint16_t>> enemy = {{vxtest::campaignEnemyType(w), vxtest::campaignEnemyFrame(w)}};
        EXPECT_EQ(v.enemies, enemy) << "the enemies in play: type and frame shown";
    }
}
TEST_F(WholeGameFullCampaign, TheWorldsModuleAndEnemyAtEachLevelsStart) { expectTheWorldsModuleAndEnemyAtEachLevelsStart(*r_); }

// Each level but the last ends in its tally with the pickup's 7 in the funds; the shop opens before
// every level of even index, and before the first level of worlds 2 to 4 it shows the password
// page with the password of that level. The three passwords differ.
void expectTalliesShopsAndThePasswordPageBetweenTheWorlds(const CampaignRecord& r) {
    std::set<std::vector<uint8_t>> passwords;
    for (uint16_t l = 0; l + 1 < vxtest::kCampaignLevels; ++l) {
        SCOPED_TRACE("after level index " + std::to_string(l));
        const Visit& v = r.visits[l];
        const auto next = static_cast<uint16_t>(l + 1);
        EXPECT_TRUE(v.tally);
        EXPECT_EQ(v.fundsAtTally, 7u);
        EXPECT_EQ(v.shop, next % 2 == 0);
        EXPECT_EQ(v.password, next % 4 == 0);
        if (v.password) {
            EXPECT_EQ(v.passwordLevel, next);
            ASSERT_EQ(v.passwordText.size(), 12u);
            passwords.insert(v.passwordText);
        }
    }
    EXPECT_EQ(passwords.size(), 3u);
}
TEST_F(WholeGameFullCampaign, TalliesShopsAndThePasswordPageBetweenTheWorlds) { expectTalliesShopsAndThePasswordPageBetweenTheWorlds(*r_); }

// Score, money, lives and specials go on from level to level: each level adds the kill's 0x101
// and the exit bonus of 500 to the score and the pickup's 7 to the party's money; the 500 points
// give a life at the second level's start and 5000 another once passed. The panel shows the score
// and the lives.
void expectScoreMoneyLivesAndSpecialsCarryAcrossTheLevels(const CampaignRecord& r) {
    for (uint16_t l = 0; l < vxtest::kCampaignLevels; ++l) {
        SCOPED_TRACE("level index " + std::to_string(l));
        const Visit& v = r.visits[l];
        const uint32_t score = l * (0x101u + 500u);
        EXPECT_EQ(v.score, score);
        // The pickup's 7 in the tally's funds is split between player 1 and the computer partner,
        // the odd one to player 1.
        EXPECT_EQ(r.visits[0].money, r.visits[0].partnerMoney + 1) << "the hire screen's odd unit";
        EXPECT_EQ(v.money, r.visits[0].money + 4u * l);
        EXPECT_EQ(v.partnerMoney, r.visits[0].partnerMoney + 3u * l);
        // Each character's own special (2 and 3) stays in its first slot, chosen, nothing else held.
        EXPECT_EQ(v.specials[0], 0x02000000u);
        EXPECT_EQ(v.specials[1], 0x03000000u);
        EXPECT_EQ(v.selectedSpecial[0], 2);
        EXPECT_EQ(v.selectedSpecial[1], 3);
        const uint16_t lives = static_cast<uint16_t>(3 + (score >= 500) + (score >= 5000));
        EXPECT_EQ(v.lives, lives);
        char digits[8];
        std::snprintf(digits, sizeof digits, "%06u", score);
        EXPECT_EQ(v.scoreDigits, digits);
        std::snprintf(digits, sizeof digits, "%02u", lives - 1u);
        EXPECT_EQ(v.livesDigits, digits);
    }
}
TEST_F(WholeGameFullCampaign, ScoreMoneyLivesAndSpecialsCarryAcrossTheLevels) { expectScoreMoneyLivesAndSpecialsCarryAcrossTheLevels(*r_); }

// The last level's gate begins the final battle; the boss shot down leads into the ending, the
// results and back to the front end.
void expectTheFinalBattleLeadsThroughTheEndingAndTheResults(const CampaignRecord& r) {
    EXPECT_GT(r.battleAt, r.visits.back().frame);
    EXPECT_GT(r.endingAt, r.battleAt);
    EXPECT_GT(r.resultsAt, r.endingAt);
    EXPECT_TRUE(r.frontEndAgain) << "frame " << r.frames;
}
TEST_F(WholeGameFullCampaign, TheFinalBattleLeadsThroughTheEndingAndTheResults) { expectTheFinalBattleLeadsThroughTheEndingAndTheResults(*r_); }

// Sixteen level loads hold what one holds: the level heap's cursor and the file cache's entries in
// use are at each level's start what they were at the first's.
void expectSixteenLevelLoadsHoldWhatOneHolds(const CampaignRecord& r) {
    for (uint16_t l = 1; l < vxtest::kCampaignLevels; ++l) {
        SCOPED_TRACE("level index " + std::to_string(l));
        EXPECT_EQ(r.visits[l].heapCursor, r.visits[0].heapCursor);
        EXPECT_EQ(r.visits[l].cacheEntries, r.visits[0].cacheEntries);
    }
}
TEST_F(WholeGameFullCampaign, SixteenLevelLoadsHoldWhatOneHolds) { expectSixteenLevelLoadsHoldWhatOneHolds(*r_); }

// Every check above of each level's record, on one run's record: its world, sounds, enemy and
// memory, the tallies' funds, the money, the lives and the panel's digits.
void expectEveryLevelsRecord(const CampaignRecord& r) {
    expectTheSixteenLevelsStartInOrderWithTheirWorldsFiles(r);
    expectTheZoneMusicChangesInsideOneLevelOfEachWorld(r);
    expectTheEffectsSoundFromTheWorldsOwnSamples(r);
    expectTheWorldsModuleAndEnemyAtEachLevelsStart(r);
    expectTalliesShopsAndThePasswordPageBetweenTheWorlds(r);
    expectScoreMoneyLivesAndSpecialsCarryAcrossTheLevels(r);
    expectTheFinalBattleLeadsThroughTheEndingAndTheResults(r);
    expectSixteenLevelLoadsHoldWhatOneHolds(r);
}

// The same campaign with the vertical blank landing anywhere in a frame's work, and frames whose
// work runs past several blanks (loading, unpacking, the shops), on timings of the blanks named
// by their seeds so that a failing one can be played again: the scripted player goes by what
// the game shows, so it plays the same game through the ending, with every oracle on, and its
// record passes every check the campaign's own run passes.
class WholeGameFullCampaignDrawnBlanks : public vxtest::WholeGameOf<&campaign>, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(WholeGameFullCampaignDrawnBlanks, TheSixteenLevelsPlayAsWithBlanksAtFixedMoments) {
    run_.drawBlankTiming(GetParam());
    const CampaignRecord r = playTheCampaign(run_, 80000);
    ASSERT_FALSE(r.unbuilt) << "the run reached a routine not built yet";
    ASSERT_EQ(r.visits.size(), vxtest::kCampaignLevels) << "levels played, run ended at frame " << r.frames;
    expectEveryLevelsRecord(r);
}

INSTANTIATE_TEST_SUITE_P(BlankTimings, WholeGameFullCampaignDrawnBlanks, ::testing::Values(uint64_t{1}, uint64_t{2}, uint64_t{23}),
                         [](const ::testing::TestParamInfo<uint64_t>& timing) { return "Seed" + std::to_string(timing.param); });

// What a new session makes of a password typed on the password entry screen.
struct PasswordStart {
    bool entered = false;    // every key typed on the entry screen
    bool shop = false;       // the shop opened on the way to the level
    uint16_t shopLevel = 0;  // levelIndex, characters, lives and money as the shop opened
    uint16_t characters[2] = {0, 0}, lives[2] = {0, 0};
    uint32_t money[2] = {0, 0};
    int16_t started = -1;  // the level whose play began
    uint16_t track = 0;    // its music track then
    std::set<std::string> requests;  // the data files asked for after the shop opened
    bool worldBankLoaded = false;
    std::string livesDigits;  // player 1's reserve lives on the panel
    std::array<int, 5> tilesShown{};
    uint64_t frames = 0;
};

// A new session from the title: its first entry (one player with the computer partner), the start
// choice's password entry, the password's keys and the end cell; then out of the shop by its exit
// and into the level with fire.
PasswordStart enterThePassword(vxtest::GameRun& run, const std::vector<uint8_t>& text) {
    PasswordStart s;
    std::vector<uint8_t> keys;
    for (uint8_t code : text) {
        uint32_t cell = 0;
        while (cell < 36 && vxtest::passwordGridCode(cell) != code) ++cell;
        if (cell == 36) {
            ADD_FAILURE() << "a character not on the grid: " << int(code);
            return s;
        }
        keys.push_back(vxtest::passwordKey(cell));
    }
    keys.push_back(vxtest::passwordKey(35));  // the end cell
    std::string error;
    if (!run.freshMachine(&error)) {
        ADD_FAILURE() << error;
        return s;
    }
    run.script = {{0, false, 0}, {150, true, 0}, {200, false, 0}};
    run.keys = {{0, 0}};
    run.folder.requests.clear();
    bool codeChosen = false;
    size_t typed = 0, requestsAtShop = 0;
    uint64_t next = 0, startedAt = 0;
    const uint32_t p1 = var(flow::kPlayer1Entity);
    panelDigits.clear();
    drawPanelDigits = replaceRoutine(game::camera::entry::kDrawPanelDigits, &recordPanelDigits);
    run.onFrame = [&](uint64_t frame) {
        if (s.started >= 0) {
            if (frame == startedAt + 20) {
                s.livesDigits = panelDigits[{16, 2}];
                s.tilesShown = tilesOfTheView();
                runState = Stopping;
            }
            return;
        }
        if (s.shop && !run.boundaries.empty() && active(p1)) {
            startedAt = frame;
            s.started = static_cast<int16_t>(readWord(var(vars::kLoadedLevel)));
            s.track = readWord(var(vars::kCurrentMusicTrack));
            for (size_t i = requestsAtShop; i < run.folder.requests.size(); ++i) s.requests.insert(upper(run.folder.requests[i]));
            s.worldBankLoaded = holdsTheWorldsBank(vxtest::campaignWorld(static_cast<uint16_t>(s.started)));
            return;
        }
        if (frame < next) return;
        auto push = [&](bool fire, uint16_t joy) {
            press(run.script, frame + 1, fire, joy, 5);
            next = frame + 30;
        };
        if (running(fe::entry::kRunTitleMenu)) {
            push(true, 0);
        } else if (!codeChosen && running(fe::entry::kRunStartChoiceMenu)) {
            codeChosen = readWord(var(fe::kMenuChoice)) != 0;
            push(codeChosen, codeChosen ? 0 : kDown);
        } else if (typed < keys.size() && running(fe::entry::kRunPasswordEntry)) {
            run.keys.push_back({frame + 5, keys[typed]});
            run.keys.push_back({frame + 8, 0});
            ++typed;
            next = frame + 12;
        } else if (running(party::entry::kRunShopScreenNoPassword)) {
            if (!s.shop) {
                s.shop = true;
                s.shopLevel = readWord(var(flow::kLevelIndex));
                for (int p = 0; p < 2; ++p) {
                    s.characters[p] = readWord(var(vars::kPlayerCharacter + 2 * p));
                    s.lives[p] = readWord(var(vars::kPlayerLives + 2 * p));
                    s.money[p] = readLong(var((p == 0 ? vars::kPlayer1Profile : vars::kPlayer2Profile) + party::kProfileMoney));
                }
                requestsAtShop = run.folder.requests.size();
            }
            const bool onTheExit = readWord(var(party::kMenuCursor)) == 8;
            push(onTheExit, onTheExit ? 0 : kRight);
        } else if (s.shop) {
            push(true, 0);  // the level's opening
        }
    };
    run.stopAtFrame = 5000;
    for (const Sim68k::UnbuiltCall& u : run.enter(flow::entry::kGameMain)) ADD_FAILURE() << "reached " << u.name << ", not built yet";
    replaceRoutine(game::camera::entry::kDrawPanelDigits, drawPanelDigits);
    run.onFrame = nullptr;
    s.entered = typed == keys.size();
    s.frames = run.frames;
    return s;
}

// Each password the campaign showed, typed into a new session, starts the level it was shown for,
// in its world, with the party as the page left it: the characters, the lives and the money. The
// page folds into each player's money the shop value of the stats held (at the synthetic prices a
// point of energy 1, of speed 6, of skill 7, of weapon power 9): player 1's energy 100, speed 2
// and power 1 are 121, the partner's energy 120, speed 2, skill 3 and power 2 are 171; the lowest
// bit goes. The entry takes off the value of the character's starting stats without the weapon
// power, 112 and 153, so the power comes back as money: at level 4, 1467 + 121 = 1588 less 112 is
// 1476, and 1462 + 171 = 1633, 1632 less 153 is 1479.
TEST_F(WholeGameFullCampaign, EachShownPasswordStartsItsLevelWithTheStateItCarries) {
    struct Expected {
        uint16_t level;
        uint32_t pageMoney[2], money[2];
    };
    const Expected kExpected[] = {{4, {1467, 1462}, {1476, 1479}}, {8, {1483, 1474}, {1492, 1491}}, {12, {1499, 1486}, {1508, 1503}}};
    size_t entered = 0;
    for (const Visit& shown : r_->visits) {
        if (!shown.password) continue;
        ASSERT_LT(entered, std::size(kExpected)) << "more password pages than world boundaries";
        const Expected& want = kExpected[entered++];
        const uint16_t level = shown.passwordLevel;
        SCOPED_TRACE("the password of level index " + std::to_string(level));
        ASSERT_EQ(level, want.level);
        ASSERT_EQ(shown.passwordText.size(), 12u);
        EXPECT_EQ(shown.pageStats, r_->startStats) << "stats bought or lost: the money below would differ";
        const std::vector<uint8_t> held = {100, 0, 2, 0, 3, 0, 1, 120, 0, 2, 0, 3, 0, 2};
        EXPECT_EQ(shown.pageStats, held);
        const PasswordStart s = enterThePassword(run_, shown.passwordText);
        ASSERT_TRUE(s.entered) << "the password entry screen, frame " << s.frames;
        ASSERT_TRUE(s.shop) << "the password was not taken, frame " << s.frames;
        EXPECT_EQ(s.shopLevel, level);
        EXPECT_EQ(s.characters[0], 1);
        EXPECT_EQ(s.characters[1], 2);
        for (int p = 0; p < 2; ++p) EXPECT_EQ(s.lives[p], shown.pageLives[p] & 31) << "player " << p + 1 << "'s lives";
        for (int p = 0; p < 2; ++p) {
            EXPECT_EQ(shown.pageMoney[p], want.pageMoney[p]) << "player " << p + 1 << "'s money on the page";
            EXPECT_EQ(s.money[p], want.money[p]) << "player " << p + 1 << "'s money from the password";
        }
        ASSERT_EQ(s.started, static_cast<int16_t>(level)) << "the level started, frame " << s.frames;
        const uint16_t w = vxtest::campaignWorld(level);
        EXPECT_EQ(s.track, vxtest::campaignZoneTrack(w, 1));
        EXPECT_TRUE(s.worldBankLoaded) << "the world's samples";
        EXPECT_EQ(s.requests.count(upper(vxtest::campaignSampleBankFile(w))), 1u);
        for (const std::string& name : vxtest::campaignTileSetFiles(w)) EXPECT_EQ(s.requests.count(upper(name)), 1u) << name;
        EXPECT_EQ(s.requests.count(upper(std::string(1, static_cast<char>('a' + level)) + "level.bin")), 1u);
        char digits[8];
        std::snprintf(digits, sizeof digits, "%02u", (s.lives[0] & 0x7FFFu) - 1u);
        EXPECT_EQ(s.livesDigits, digits) << "the panel's reserve lives";
        EXPECT_GE(s.tilesShown[w], 190) << "cells showing the world's tiles";
    }
    EXPECT_EQ(entered, std::size(kExpected));
}

}  // namespace
