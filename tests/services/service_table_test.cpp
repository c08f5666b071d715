// A test game that calls every host service as the game does: through the table, from a call
// site of its own, with the registers and memory a real call would have; the results are those
// each service promises.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "audio/music_manager.h"
#include "chips/blitter.h"
#include "input/joystick_simulator.h"
#include "platform/frame_timer.h"
#include "runtime/ops.h"
#include "runtime/routine.h"
#include "services/analog_movement.h"
#include "services/front_end_signals.h"
#include "services/game_session.h"
#include "services/host_services.h"
#include "services/loading_and_scroll.h"
#include "services/music_services.h"
#include "services/peer_call_ins.h"
#include "services/service_state.h"
#include "services/sprite_redirection.h"
#include "services/stats_services.h"
#include "services/subtitle_services.h"
#include "tests/harness/routine_harness.h"
#include "tests/platform/temp_folder.h"
#include "tests/services/stats_world.h"
#include "tests/services/subtitle_file.h"
#include "text/subtitles.h"

namespace {

using namespace Sim68k;
using namespace services;
using Ids = std::vector<int32_t>;

constexpr uint32_t kSites = 0x80000;
// Sites are 16 bytes apart and the last step of each is at offset 14, so neighbours do not
// overlap. Slot 2, for example, starts at 0x80020.
constexpr uint32_t site(int slot) { return kSites + 16u * static_cast<uint32_t>(slot); }

// The game's call of slot `Slot`: keep A5, load the slot's base long into it, JSR disp(A5),
// restore A5. A5 is the base here because no service takes an argument in it.
template <int Slot>
void callSite(uint32_t entry) {
    // Both are compile-time constants, as the step addresses must be, which is why every slot gets
    // an instantiation of its own.
    constexpr ServiceCall kCall = serviceCall(Slot);
    constexpr uint32_t kAt = site(Slot);
    VX_BEGIN(entry);
    VX_STEP(kAt) { moveL(static_cast<uint32_t>(A(5).value), eaPreDecL(activeStackPointer())); }
    // Loads the long stored at the base address, not the address itself, so the table has to be
    // installed before any site runs. The step offsets follow the 68000 instruction lengths: 2, 6,
    // 4 and 2 bytes.
    VX_STEP(kAt + 2) { moveaL(eaAbsLong(kCall.base), A(5)); }
    VX_STEP(kAt + 8) { jsrEa(eaDisp16(A(5), kCall.displacement)); }
    // Pops what the first step pushed. This gives the right A5 only if the service returned with
    // the stack level.
    VX_STEP(kAt + 12) { moveaL(eaPostIncL(activeStackPointer()), A(5)); }
    VX_STEP(kAt + 14) { VX_RETURN; }
    VX_END;
}

// Expands the slot numbers into one routine entry each, pairing the address from site with the
// matching callSite instantiation, so the two cannot drift apart.
template <size_t... Slots>
constexpr std::array<RoutineEntry, sizeof...(Slots)> makeSites(std::index_sequence<Slots...>) {
    return {RoutineEntry{site(Slots), "callSite", &callSite<Slots>}...};
}
constexpr auto kCallSites = makeSites(std::make_index_sequence<kHostServiceCount>{});

// Replaces all 32 bits. The cast is needed because registers hold signed values: 0xFFFFFFFF is
// stored as -1.
void set(Register& r, uint32_t v) { r.value = static_cast<int32_t>(v); }

void pokeString(uint32_t address, const std::string& text) {
    // The extra byte copies the terminating zero, which marks the end of the path for the service.
    copyToMemory(address, text.c_str(), text.size() + 1);
}

constexpr uint32_t kPage = 0x12000;
constexpr uint32_t kTablePath = 0x90000;
constexpr uint32_t kTableDestination = 0x100000;
constexpr uint32_t kObject = 0xB0000;
constexpr uint32_t kTableVictim = 0xB0100;
constexpr uint32_t kOut = 0xB0200;
// Character numbers count from 1 while characterGoals counts from 0, hence the minus one in the
// checks: character 3 is at index 2.
constexpr uint16_t kTableCharacter1 = 3;

// Gives the services real objects to work on: data files, subtitles, a joystick simulator, a music
// manager, a timer and a statistics world. The services find them through globals, which the
// fixture sets here and clears in TearDown.
class ServiceTable : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        useRoutines(kCallSites);
        installHostServices();
        // The services keep their state in globals, so these resets and the flags below keep an
        // earlier test from showing through.
        resetAnalogMovement();
        resetSpriteRedirection();
        resetMusicServices();
        resetPeerCallIns();
        resetSubtitleServices();
        resetLoadingAndScroll();
        specialPowerActive = false;
        demoStartedSignal = demoEndedSignal = showMenuSignal = quitToTitleSignal = pauseMenuSignal = false;

        folders_ = std::make_unique<vxtest::TempFolders>();
        // Stored in capitals, while slot 0 asks for "DF0:data.bin". The case therefore also covers
        // the drive prefix and the difference in letter case.
        folders_->dataFile("DATA.BIN", vxtest::pattern(100, 1));
        // These are the ids the cases expect to find queued, from 7 for slot 10 to 133 for slot
        // 59.
        folders_->dataFile("subtitles.bin", vxtest::subtitleFileWith({5, 7, 37, 53, 74, 132, 133}));
        SubtitleHost host;
        host.enabled = [] { return true; };
        subtitles_ = std::make_unique<Subtitles>(host);
        // The global only borrows the object, which subtitles_ owns, so TearDown clears the
        // pointer before it destroys the object.
        subtitles = subtitles_.get();
        joystickSimulator = &simulator_;
        musicManager = new MusicManager(false);
        applicationTimer = &timer_;
        world_ = std::make_unique<vxtest::StatsWorld>("table");
        createGameSession();

        // In play: player 1 is character 3 and wields weapon 0x10; player 2 is steered by a
        // person.
        writeWord(kGameMode, 0);
        writeWord(kPlayerCharacter, kTableCharacter1);
        writeWord(kPlayer1Entity + kEntityWeaponKind, 0x10);
        writeWord(kPlayer2Entity + kEntityWeaponKind, 0x20);
    }
    void TearDown() override {
        // The session was created last, on top of the statistics world, so it goes first.
        destroyGameSession();
        world_.reset();
        applicationTimer = nullptr;
        delete musicManager;
        musicManager = nullptr;
        joystickSimulator = nullptr;
        subtitles = nullptr;
        subtitles_.reset();
        folders_.reset();
        // Slot 6 leaves the address of an entity in this global, so it is cleared in case the test
        // stops before slot 7 has done so.
        chips::drawnEntity = 0;
        RoutineTest::TearDown();
    }

    Ids queued() const { return subtitles_->pendingIds(); }

    std::unique_ptr<vxtest::TempFolders> folders_;
    std::unique_ptr<Subtitles> subtitles_;
    JoystickSimulator simulator_{nullptr};
    FrameTimer timer_;
    std::unique_ptr<vxtest::StatsWorld> world_;
};

// One call of a service. The arrange step sets registers, memory and globals after the common
// resets, and check runs directly after the call, while the registers still hold the results.
struct ServiceCase {
    int slot;
    std::function<void()> arrange;
    std::function<void()> check;
};

TEST_F(ServiceTable, TheTestGameReachesEveryServiceThroughTheTable) {
    // Returns a copy made at the time of the call, so a check that uses it sees the statistics as
    // the service left them.
    const auto session = [this] { return world_->session(); };
    const auto total = [this](online::StatId id) { return world_->total(id); };
    const auto request = [] { return musicManager->pendingRequest(); };
    const auto nothing = [] {};

    // The cases share one fixture and run in this order. Between them only the subtitles, the
    // statistics world and the game mode are reset, so other state carries over: slot 32 leaves
    // musicWorld at 1, and slot 36 sets it back to 0.
    const std::vector<ServiceCase> cases = {
        {0,
         [] {
             pokeString(kTablePath, "DF0:data.bin");
             set(A(0), kTablePath);
             set(A(1), kTableDestination);
             set(D(1), 0xFFFFFFFF);
         },
         [] {
             // D1 went in as -1 and comes back as the number of bytes loaded. The check below
             // reads the last of the 100 bytes, at offset 99.
             EXPECT_EQ(D(0).value, 0);
             EXPECT_EQ(D(1).value, 100);
             EXPECT_EQ(readByte(kTableDestination + 99), vxtest::pattern(100, 1)[99]);
         }},
        {1,
         [this] {
             // The game type becomes part of the file name: "levelstart.bin" is requested, and the
             // log names levelstart_local.bin.
             gameSession->gameType = kLocalTwoPlayers;
             world_->stats().session.kills = 7;
             pokeString(kTablePath, "levelstart.bin");
             set(A(0), kTablePath);
             set(D(0), 1);
             ::testing::internal::CaptureStderr();
         },
         [] {
             // The hook takes the request at the call site's next instruction; outside gameMain
             // it refuses the save, naming it.
             const std::string log = ::testing::internal::GetCapturedStderr();
             EXPECT_NE(log.find("snapshot levelstart_local.bin not saved"), std::string::npos) << log;
             EXPECT_EQ(readByte(kSavedSessionStats + 8), 7) << "the statistics travel with the snapshot";
         }},
        {2,
         [] {
             pokeString(kTablePath, "party");
             writeWord(kPlayer2ControlMode, kComputerPartner);
             set(A(0), kTablePath);
             ::testing::internal::CaptureStderr();
         },
         [] {
             const std::string log = ::testing::internal::GetCapturedStderr();
             EXPECT_NE(log.find("snapshot party0.bin not saved"), std::string::npos) << log;
         }},
        {3,
         [] {
             set(D(0), 0x12340004);
             set(D(1), 0x56780005);
             set(A(6), kObject);
         },
         [] {
             // 13 >> 2 is 3, and negated that is 0xFFFD as a word. Only the low words are
             // replaced; the upper halves 0x1234 and 0x5678 must survive.
             EXPECT_EQ(static_cast<uint32_t>(D(0).value), 0x1234FFFDu) << "(3 x 4 + 1) >> 2, up and left";
             EXPECT_EQ(static_cast<uint32_t>(D(1).value), 0x5678FFFDu);
         }},
        {4,
         [] {
             set(D(0), 4);
             set(D(1), 8);
             set(A(6), kObject);
             set(A(4), kTableVictim);
         },
         [] {
             EXPECT_EQ(D(0).getWord(), 4);
             EXPECT_EQ(D(1).getWord(), 0);
             // Asserted, not just expected, because the lookup below throws if the key is missing.
             // The key is the address passed in A4.
             ASSERT_EQ(launchDirections.count(static_cast<int32_t>(kTableVictim)), 1u);
             EXPECT_EQ(launchDirections.at(static_cast<int32_t>(kTableVictim)).direction16, 0);
         }},
        {5,
         [] {
             launchDirections[static_cast<int32_t>(kObject)] = {4, false};
             set(D(0), 16);
             set(A(6), kObject);
         },
         [] {
             // The whole 16 passed in D0 comes back in D1, and D0 becomes 0.
             EXPECT_EQ(D(0).getWord(), 0);
             EXPECT_EQ(D(1).getWord(), 16) << "launched upwards, reversed";
         }},
        {6, [] { set(A(6), kPlayer1Entity); },
         [] { EXPECT_EQ(chips::drawnEntity, static_cast<int32_t>(kPlayer1Entity)); }},
        {7, [] { chips::drawnEntity = static_cast<int32_t>(kPlayer1Entity); },
         [] { EXPECT_EQ(chips::drawnEntity, 0); }},
        {8, [] { set(A(6), kPlayer1Entity); },
         [&] {
             EXPECT_TRUE(specialPowerActive);
             EXPECT_EQ(total(online::kTotalSpecials), 1);
         }},
        {9, [] { specialPowerActive = true; }, [] { EXPECT_FALSE(specialPowerActive); }},
        {10, [] { set(D(0), 0x00000007); }, [this] { EXPECT_EQ(queued(), Ids{7}); }},
        {11, [] { set(D(1), 27); }, [this] { EXPECT_EQ(queued(), Ids{5}); }},
        {12,
         [] {
             writeWord(kGameMode, 2);
             // Both start as true, so finding them false shows that the service cleared them.
             analogActive = {true, true};
             set(A(6), kPlayer1Entity);
             set(D(0), 0x0001);
         },
         [] {
             EXPECT_EQ(analogActive, (std::array<bool, 2>{false, false})) << "the demo reads no stick";
             EXPECT_EQ(D(0).value, 0x0001);
         }},
        {13,
         [] {
             // D0 is a byte offset into the table at A2: with 4, x is read at +4 and y at +6. The
             // pair is written to the address in A4, x first.
             writeWord(0x9C08A + 4, 0x0003);
             writeWord(0x9C08A + 6, 0xFFFE);
             set(A(2), 0x9C08A);
             set(D(0), 4);
             set(A(4), kOut);
             set(A(6), kObject);
         },
         [] {
             EXPECT_EQ(readWord(kOut), 0x0003);
             EXPECT_EQ(readWord(kOut + 2), 0xFFFE);
             EXPECT_TRUE(statusRegister & 0x8) << "N from the MOVE.W of y";
         }},
        {14, nothing, [] { EXPECT_TRUE(demoStartedSignal); }},
        {15, nothing, [] { EXPECT_TRUE(demoEndedSignal); }},
        {16, nothing, [] { EXPECT_TRUE(showMenuSignal); }},
        {17,
         [] {
             writeLong(0x85DBA, kPage);
             set(A(0), kPage);
         },
         [this] { EXPECT_EQ(queued(), Ids{37}); }},
        {18,
         [] {
             writeWord(kObject, 0x0901);
             set(A(6), kObject);
         },
         [this] { EXPECT_EQ(queued(), Ids{53}); }},
        {21, [] { set(A(3), 0x88D56); },
         [this] {
             EXPECT_EQ(lastShopCaption, 74);
             EXPECT_EQ(queued(), Ids{74});
         }},
        {23, [] { set(A(2), kPasswordScreensQuit); },
         [this] {
             EXPECT_TRUE(simulator_.fixedKeys);
             EXPECT_TRUE(quitToTitleSignal);
         }},
        {24, [] { set(D(0), 1); },
         [] {
             EXPECT_EQ(D(0).value, 0);
             EXPECT_TRUE(pauseMenuSignal);
         }},
        {25, nothing,
         [] {
             EXPECT_EQ(D(6).value, 122);
             EXPECT_EQ(D(7).value, 20);
         }},
        {26, [this] { timer_.total = 5.0; }, [] { EXPECT_EQ(loadingTimerStart, 5.0); }},
        {27,
         [this] {
             // Slot 26 left the start at 5.0, so it is set back here. With the timer at 3.5, 2.5
             // have passed.
             loadingTimerStart = 1.0;
             timer_.total = 3.5;
         },
         nothing},  // returns: the minimum time is over
        {29, nothing,
         [this] {
             EXPECT_EQ(queued(), Ids{132});
             EXPECT_TRUE(simulator_.fixedKeys);
         }},
        {30, [this] { simulator_.fixedKeys = true; }, [this] { EXPECT_FALSE(simulator_.fixedKeys); }},
        {31, [] { set(A(6), kPlayer1Entity); }, [&] { EXPECT_EQ(total(online::kTotalDeaths), 1); }},
        {32, [] { set(D(0), 0x0901); }, [] { EXPECT_EQ(musicWorld, 1); }},
        {33, [] { musicManager->playMusic("Music\\LEV1_02.ogg", 0, 0, -1, -1); },
         [] { EXPECT_TRUE(musicManager->status().tracks.empty()); }},
        {35, [] { set(D(1), 12); }, [] { EXPECT_EQ(D(1).value, 12); }},
        {36,
         [] {
             musicWorld = 0;
             set(D(0), 34);
         },
         [&] {
             // World 0 with D0 = 34 gives LEV1_35, so the number in the name is one higher than
             // the one passed.
             EXPECT_EQ(request().name, "Music\\LEV1_35.ogg");
             EXPECT_DOUBLE_EQ(request().syncInterval, 3.2);
             EXPECT_DOUBLE_EQ(request().loopStartTime, 9.6);
         }},
        {38, [] { set(D(1), 0x1F); }, [] { EXPECT_FLOAT_EQ(musicManager->musicVolume(), 31.0f / 63.0f); }},
        {39, [] { titleMusicActive = true; }, [] { EXPECT_FALSE(titleMusicActive); }},
        {40, [] { titleMusicActive = true; }, [] { EXPECT_FALSE(titleMusicActive); }},
        {41, [] { writeByte(kTitleMusicState, 255); },
         [&] {
             EXPECT_TRUE(titleMusicActive);
             EXPECT_EQ(request().name, "Music\\title.ogg");
             EXPECT_EQ(request().immediate, 1);
         }},
        {42, [] { writeWord(kLevelIndex, 3); }, [this] { EXPECT_TRUE(world_->has("ACH01")); }},
        {43, nothing, [&] { EXPECT_TRUE(session().passwordStart); }},
        {44, [this] { world_->stats().session.kills = 5; }, [&] { EXPECT_EQ(session().kills, 0); }},
        {45,
         [] {
             set(A(6), kPlayer1Entity);
             set(D(0), 250);
         },
         [&] { EXPECT_EQ(session().goldCollected, 250); }},
        {46, nothing, [] { EXPECT_TRUE(musicVolumeLocked); }},
        {47, [] { musicVolumeLocked = true; }, [] { EXPECT_FALSE(musicVolumeLocked); }},
        {48,
         [] {
             // This is the weapon kind SetUp gave player 1. The object in A4 is not the player's
             // own entity, unlike in slot 49, yet the kill still counts.
             writeWord(kObject + kEntityWeaponKind, 0x10);
             set(A(4), kObject);
             set(A(3), kTableVictim);
         },
         [&] { EXPECT_EQ(session().kills, 1); }},
        {49,
         [] {
             set(A(4), kPlayer1Entity);
             set(A(6), kTableVictim);
         },
         [&] { EXPECT_EQ(session().kills, 1); }},
        {50,
         [] {
             // Slots 50 to 52 each make a player's value equal to its limit in the profile: level
             // 4 of 4 here, then energy 0x40 and speed 9. They fill goal entries 1, 0 and 2.
             writeWord(kPlayer1Profile + kProfileUnlockedLevel, 4);
             writeWord(kPlayer1Profile + kProfileLevel, 4);
             set(A(4), kPlayer1Profile);
             set(A(6), kPlayer1Entity);
         },
         [&] { EXPECT_EQ(session().characterGoals[kTableCharacter1 - 1][1], 1); }},
        {51,
         [] {
             writeWord(kPlayer1Profile + kProfileMaxEnergy, 0x0040);
             writeByte(kPlayer1Entity + kEntityEnergy, 0x40);
             set(A(4), kPlayer1Profile);
             set(A(6), kPlayer1Entity);
         },
         [&] { EXPECT_EQ(session().characterGoals[kTableCharacter1 - 1][0], 1); }},
        {52,
         [] {
             writeWord(kPlayer1Profile + kProfileMaxSpeed, 9);
             writeWord(kPlayer1Entity + kEntitySpeed, 9);
             set(A(4), kPlayer1Profile);
             set(A(6), kPlayer1Entity);
         },
         [&] { EXPECT_EQ(session().characterGoals[kTableCharacter1 - 1][2], 1); }},
        {53, [] { set(A(4), kPlayer1Entity); }, [&] { EXPECT_TRUE(session().playerDamaged); }},
        {54, [] { writeLong(kPlayerScores, 1234); },
         [this] { EXPECT_EQ(world_->board().waitingUploads(), 1u); }},
        {55,
         [] {
             set(A(6), kPlayer1Entity);
             set(D(0), 6);
         },
         [&] { EXPECT_EQ(session().tilePickups, 1); }},
        {56, [] { set(A(6), kPlayer2Entity); }, [&] { EXPECT_EQ(total(online::kTotalResurrects), 1); }},
        {57, [] { latchedScroll = {10, 20}; },
         [] {
             int32_t dx = 0, dy = 0;
             // Takes the delta out through the same function the game side uses. Both variables
             // start at 0, so a call that wrote nothing would fail the checks.
             takeScrollDelta(dx, dy);
             EXPECT_EQ(dx, 10);
             EXPECT_EQ(dy, 20);
         }},
        {58,
         [] {
             writeWord(kCameraX, 320);
             writeWord(kCameraY, 48);
         },
         [] {
             EXPECT_EQ(latchedScroll.x, 320);
             EXPECT_EQ(latchedScroll.y, 48);
         }},
        {59,
         [] {
             set(D(6), kPasswordHintX);
             set(D(7), kPasswordHintY);
         },
         [this] { EXPECT_EQ(queued(), Ids{133}); }},
    };

    std::array<bool, kHostServiceCount> reached{};
    for (const ServiceCase& c : cases) {
        SCOPED_TRACE(serviceEntry(c.slot).name);
        reached[static_cast<size_t>(c.slot)] = true;
        // The resets come before arrange because some cases put statistics into the fresh world,
        // such as the 5 kills that slot 44 must clear.
        subtitles_->clearSubtitles();
        world_->reset();
        c.arrange();
        set(A(5), 0x00A5A5A5);
        // Read after arrange, so that any change found later was made by the call itself.
        const int32_t stack = A(7).value;
        call(site(c.slot));
        EXPECT_EQ(A(5).value, 0x00A5A5A5) << "the call site keeps its base register";
        EXPECT_EQ(A(7).value, stack);
        c.check();
        // Slot 12 switches to mode 2 for the demo, and the cases after it count on being in play.
        writeWord(kGameMode, 0);
    }

    // The empty slots change no register at all.
    for (int slot : {19, 20, 22, 28, 34, 37}) {
        SCOPED_TRACE(slot);
        reached[static_cast<size_t>(slot)] = true;
        // D0 gets 0, D1 gets 0x11111111 and so on up to 0x77777777 in D7, so a value moved between
        // registers shows as well.
        for (int i = 0; i < 8; ++i) set(D(i), 0x11111111u * static_cast<uint32_t>(i));
        call(site(slot));
        for (int i = 0; i < 8; ++i) EXPECT_EQ(static_cast<uint32_t>(D(i).value), 0x11111111u * static_cast<uint32_t>(i));
    }
    // Fails for a slot that has neither a case nor a place in the list of empty ones, so a service
    // added to the table cannot go untested unnoticed.
    for (int slot = 0; slot < kHostServiceCount; ++slot) EXPECT_TRUE(reached[static_cast<size_t>(slot)]) << slot;
}

}  // namespace
