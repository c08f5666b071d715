/*
 * Drives the music services by setting emulated registers and memory, then reads back the request
 * and volume the music manager holds. The first fixture calls the services directly and covers the
 * choice of world and track, loop times, volume and its lock, and the title music with its fade.
 * The second connects two machines and compares the packets that reach the viewer. World, loop
 * tables, fade counter, volume lock and dispatch stack are globals shared by all these tests, so
 * each fixture resets them around a test.
 */
#include "services/music_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/music_manager.h"
#include "online/audio_replicator.h"
#include "online/packets.h"
#include "online/steam_manager.h"
#include "platform/user_folder.h"
#include "runtime/routine.h"
#include "services/host_services.h"
#include "services/service_state.h"
#include "tests/harness/routine_harness.h"
#include "tests/online/online_fixture.h"

namespace {

using namespace Sim68k;
using namespace services;
using Packet = std::vector<uint8_t>;

// Music without a sound device: the manager keeps the request and the volume, and nothing decodes.
class MusicServices : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        resetMusicServices();
        installMusicLoopTables();
        // An empty dispatch stack means that services called directly by a test have no music
        // loader as their caller.
        dispatchStack.clear();
        musicManager = new MusicManager(false);
    }
    void TearDown() override {
        // One test deletes the manager itself and leaves the pointer null, which delete accepts.
        delete musicManager;
        musicManager = nullptr;
        resetMusicServices();
        RoutineTest::TearDown();
    }

    static MusicRequest request() { return musicManager->pendingRequest(); }
    static float volume() { return musicManager->musicVolume(); }

    // The services take their arguments from the emulated registers, so these helpers load D0 or
    // D1 first and pass 0 as the entry.
    static void startModule(uint32_t id) {
        D(0).value = static_cast<int32_t>(id);
        svcMusicStarted(0);
    }
    static void playTrack(uint32_t d0) {
        D(0).value = static_cast<int32_t>(d0);
        svcPlayTrack(0);
    }
    static void setVolumeRegister(uint32_t d1) {
        D(1).value = static_cast<int32_t>(d1);
        svcSetMusicVolume(0);
    }
    void tick() { svcModuleTick(0); }
};

TEST_F(MusicServices, ModuleIdsSelectTheirWorldAndOtherIdsKeepTheOneThatPlays) {
    struct Case {
        uint32_t d0;        // the upper word is not the id's
        int world;          // -1: unchanged
        const char* track;  // the file of track 1 afterwards
    };
    // Only the low word selects: 0x10900 counts as 0x900 and gives world 0, while 0x905 and 0x8FF,
    // just outside the known ids, change nothing.
    const Case cases[] = {
        {0x900, 0, "LEV1_02.ogg"},  {0xFFFF0901, 1, "LEV2_02.ogg"}, {0x902, 2, "LEV3_02.ogg"},
        {0x903, 3, "LEV4_02.ogg"},  {0x904, 4, "SHOP_02.ogg"},      {0x609, 5, "SHOP1_02.ogg"},
        {0x905, -1, "LEV4_02.ogg"}, {0x8FF, -1, "LEV4_02.ogg"},     {0x60A, -1, "LEV4_02.ogg"},
        {0x0, -1, "LEV4_02.ogg"},   {0xFFFF, -1, "LEV4_02.ogg"},    {0x10900, 0, "LEV1_02.ogg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d0);
        // Every case starts from world 3, so an id that is not recognised must still lead to
        // LEV4_02.
        musicWorld = 3;
        startModule(c.d0);
        EXPECT_EQ(musicWorld, c.world < 0 ? 3 : c.world);
        playTrack(1);
        // The number in the file name is the track plus one, so track 1 gives "_02".
        EXPECT_EQ(request().name, std::string("Music\\") + c.track);
    }
}

TEST_F(MusicServices, TracksPlayTheirFileWithTheWorldsBarIntervalAndLoopPair) {
    struct Case {
        uint32_t module;
        uint32_t d0;  // track in the low byte
        const char* file;
        double sync;
        double loopStart;
        double loopEnd;
    };
    // 0xFFFFFF22 has the low byte 34 and so asks for LEV1_35. 0xFF gives 256, which shows that one
    // is added after the byte has been widened. A start of -1 stands for no loop, and an end of -1
    // beside a real start means that the table gives no end time.
    const Case cases[] = {
        {0x900, 34, "LEV1_35.ogg", 3.2, 9.6, -1},
        {0x900, 33, "LEV1_34.ogg", 3.2, 0, 3.2},
        {0x900, 37, "LEV1_38.ogg", 3.2, 0, 3.2},  // the last pair of the table
        {0x900, 5, "LEV1_06.ogg", 3.2, 6.4, -1},
        {0x900, 1, "LEV1_02.ogg", 3.2, -1, -1},  // no pair listed
        {0x900, 0xFFFFFF22, "LEV1_35.ogg", 3.2, 9.6, -1},
        {0x901, 3, "LEV2_04.ogg", 3.84, 3.84, -1},
        {0x902, 11, "LEV3_12.ogg", 3.84, 18.95, -1},
        {0x902, 36, "LEV3_37.ogg", 3.84, -1, -1},  // inside the table, not listed
        {0x902, 37, "LEV3_38.ogg", 3.84, -1, -1},  // past the end of the shorter table
        {0x903, 12, "LEV4_13.ogg", 5.76, 5.76, -1},
        {0x904, 10, "SHOP_11.ogg", 0, 13.7, -1},
        {0x904, 13, "SHOP_14.ogg", 0, 45.65, -1},
        {0x609, 10, "SHOP1_11.ogg", 0, -1, -1},
        {0x609, 19, "SHOP1_20.ogg", 0, 11.54, -1},
        {0x609, 0xFF, "SHOP1_256.ogg", 0, -1, -1},  // the largest number the byte gives
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The module comes first, because playTrack takes the file prefix, bar interval and loop
        // table from the world it selects.
        startModule(c.module);
        playTrack(c.d0);
        const MusicRequest r = request();
        EXPECT_EQ(r.name, std::string("Music\\") + c.file);
        EXPECT_EQ(r.immediate, 0);
        EXPECT_DOUBLE_EQ(r.syncInterval, c.sync);
        EXPECT_DOUBLE_EQ(r.loopStartTime, c.loopStart);
        EXPECT_DOUBLE_EQ(r.loopEndTime, c.loopEnd);
    }
}

TEST_F(MusicServices, TrackZeroLeavesTheCurrentMusic) {
    // The manager puts "Music\\" before the name itself. The other values differ from those of a
    // level track, so any replacement shows.
    musicManager->playMusic("keep.ogg", 1, 2.0, 1.0, 3.0);
    startModule(0x900);
    playTrack(0x1200);  // low byte 0
    const MusicRequest r = request();
    EXPECT_EQ(r.name, "Music\\keep.ogg");
    EXPECT_EQ(r.immediate, 1);
    EXPECT_DOUBLE_EQ(r.loopStartTime, 1.0);
}

TEST_F(MusicServices, TracksLoopOnlyOnceTheLoopTablesAreInstalled) {
    // With empty tables the track must still play, with its loop start at -1.
    musicLoopTables = {};
    startModule(0x900);
    playTrack(34);
    EXPECT_EQ(request().name, "Music\\LEV1_35.ogg");
    EXPECT_DOUBLE_EQ(request().loopStartTime, -1.0);
    installMusicLoopTables();
    playTrack(34);
    EXPECT_DOUBLE_EQ(request().loopStartTime, 9.6);
}

TEST_F(MusicServices, VolumeTakesBitSixAsFullAndOtherwiseTheLowSixBits) {
    struct Case {
        uint32_t d1;
        int level;  // of 63
    };
    // 0x45 has bit 6 set and gives 63 whatever its low bits say. 0xBF has bit 6 clear and low six
    // bits of 63, so it reaches full volume by the other way. 0x80 has neither and gives 0.
    const Case cases[] = {
        {0x45, 63}, {0x1F, 31}, {0x80, 0}, {0x40, 63}, {0x3F, 63},
        {0xBF, 63}, {0x21, 33}, {0x01, 1}, {0x1200, 0}, {0xFFFFFF1F, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d1);
        // Half volume would be 31.5 of 63, which no case expects, so a service that sets nothing
        // fails each of them.
        musicManager->setMusicVolume(0.5f);
        setVolumeRegister(c.d1);
        EXPECT_FLOAT_EQ(volume(), static_cast<float>(c.level) / 63.0f);
    }
}

TEST_F(MusicServices, VolumeChangesBetweenLockAndUnlockAreDropped) {
    setVolumeRegister(0x1F);
    svcLockMusicVolume(0);
    // Full and zero are both tried under the lock, so a volume still at 31/63 shows that neither
    // got through.
    setVolumeRegister(0x40);
    setVolumeRegister(0x00);
    EXPECT_FLOAT_EQ(volume(), 31.0f / 63.0f);
    svcUnlockMusicVolume(0);
    setVolumeRegister(0x40);
    EXPECT_FLOAT_EQ(volume(), 1.0f);
}

TEST_F(MusicServices, TitleMusicStartsOnceUntilTheModuleIsInitialisedOrStopped) {
    musicManager->setMusicVolume(0.25f);
    // 255 in this byte asks for the title music, and it stays 255 through the rest of the test.
    // Whether a tick starts the music therefore depends on titleMusicActive alone.
    writeByte(kTitleMusicState, 255);
    tick();
    MusicRequest r = request();
    EXPECT_EQ(r.name, "Music\\title.ogg");
    EXPECT_EQ(r.immediate, 1);
    EXPECT_DOUBLE_EQ(r.syncInterval, 0.0);
    EXPECT_DOUBLE_EQ(r.loopStartTime, -1.0);
    EXPECT_DOUBLE_EQ(r.loopEndTime, -1.0);
    EXPECT_FLOAT_EQ(volume(), 1.0f);
    EXPECT_TRUE(titleMusicActive);

    // Another request is put in place so that a second start of the title would be visible.
    musicManager->playMusic("other.ogg", 0, 0.0, -1.0, -1.0);
    tick();
    EXPECT_EQ(request().name, "Music\\other.ogg") << "the second tick with 255 starts nothing";

    // Initialising the module lets the next tick start the title again, though the byte has not
    // changed.
    svcModuleInit(0);
    tick();
    EXPECT_EQ(request().name, "Music\\title.ogg");

    musicManager->playMusic("other.ogg", 0, 0.0, -1.0, -1.0);
    svcModuleStop(0);
    EXPECT_FALSE(titleMusicActive);
    tick();
    EXPECT_EQ(request().name, "Music\\title.ogg");
}

TEST_F(MusicServices, TitleFadeStepsTheByteAndVolumeFrom31DownTo0) {
    writeByte(kTitleMusicState, 31);
    musicManager->setMusicVolume(1.0f);
    tick();
    // 31 levels of six ticks each make 186 steps.
    EXPECT_EQ(titleFadeSteps, 186);
    EXPECT_FLOAT_EQ(volume(), 1.0f) << "the tick that starts the fade changes no volume";

    // The level is the step count divided by six, rounded down: 186 gives 31 for one tick, 185 to
    // 180 give 30, and 5 to 0 give 0. That makes 187 ticks, after which the counter rests at -1.
    std::vector<int> expected = {31};
    for (int level = 30; level >= 0; --level) expected.insert(expected.end(), 6, level);
    std::vector<int> written;
    for (size_t i = 0; i < expected.size(); ++i) {
        tick();
        written.push_back(peekByte(kTitleMusicState));
        // The fade measures volume against 31, unlike the volume register, which counts to 63.
        ASSERT_FLOAT_EQ(volume(), static_cast<float>(written.back()) / 31.0f) << "tick " << i;
    }
    EXPECT_EQ(written, expected);
    EXPECT_EQ(titleFadeSteps, -1);

    tick();
    EXPECT_EQ(peekByte(kTitleMusicState), 0);
    EXPECT_EQ(titleFadeSteps, -1) << "a byte of 0 starts no new fade";
}

TEST_F(MusicServices, WithoutMusicOrPeerTheServicesOnlyKeepTheirOwnState) {
    delete musicManager;
    musicManager = nullptr;
    ASSERT_EQ(audioReplicator, nullptr);
    ASSERT_EQ(steamManager, nullptr);
    // A loader on the stack makes startModule look like a call that a peer would be told about, so
    // the missing replicator is really put to the test.
    dispatchStack.push_back(static_cast<int32_t>(kMusicLoaders[0]));

    startModule(0x901);
    EXPECT_EQ(musicWorld, 1);
    playTrack(34);
    D(1).value = 7;
    svcForwardSample(0);
    setVolumeRegister(0x40);
    svcLockMusicVolume(0);
    EXPECT_TRUE(musicVolumeLocked);
    writeByte(kTitleMusicState, 255);
    tick();
    EXPECT_TRUE(titleMusicActive);
    svcMusicStopped(0);
    svcModuleStop(0);
    EXPECT_FALSE(titleMusicActive);
    svcModuleInit(0);
    svcUnlockMusicVolume(0);
    // The stack is global, and the made-up loader must not stay on it for later tests.
    dispatchStack.clear();
}

// Module ids on the routines that start them: the four loaders and one routine that is none.
template <uint32_t Entry>
void startsModule(uint32_t entry) {
    // The body is shared by five routines, and Entry places each copy's steps at its own address,
    // so the service sees a different caller each time.
    VX_BEGIN(entry);
    VX_STEP(Entry) { VX_CALL(serviceAddress(32)); }
    VX_STEP(Entry + 6) { VX_RETURN; }
    VX_END;
}

constexpr uint32_t kNotALoader = 0x83000;
// The four loaders stand in the order of the numbers 0 to 3 that their packets carry.
// playChannelTrack makes the same call from an address that is not a loader's.
const RoutineEntry kMusicRoutines[] = {
    {0x80000, "gameMain", nullptr},
    {kNotALoader, "playChannelTrack", &startsModule<kNotALoader>},
    {0x8368A, "loadFrontEndMusic", &startsModule<0x8368A>},
    {0x83744, "restoreFrontEndMusic", &startsModule<0x83744>},
    {0x83800, "loadSequenceMusic", &startsModule<0x83800>},
    {0x838F0, "loadLevelMusic", &startsModule<0x838F0>},
};

// The machine that runs an online game and its viewer, connected; what the viewer receives is
// recorded. The peer channel delivers in order, so a packet that was not sent shows as the next
// packet being the one sent after it.
class MusicToPeer : public MusicServices {
protected:
    void SetUp() override {
        MusicServices::SetUp();
        // A fatal failure inside a called function ends just that function, so it has to be
        // checked here before going on.
        if (HasFatalFailure()) return;
        useRoutines(kMusicRoutines);
        // This fixture does not install the whole service table. Slot 32 is the one its routines
        // call, so it is set by hand, after the game's routines.
        setHostRoutine(serviceAddress(32), &svcMusicStarted, "svcMusicStarted");

        folder_ = onlinetest::freshFolder("music");
        host_ = std::make_unique<onlinetest::Machine>(folder_, folder_ / "lobbies.txt", "host");
        viewer_ = std::make_unique<onlinetest::Machine>(folder_, folder_ / "lobbies.txt", "viewer");
        onlinetest::connectPair(*host_, *viewer_);
        if (HasFatalFailure()) return;

        audioReplicator = new AudioReplicator(host_->p2p.get());
        audioReplicator->setRole(AudioReplicator::kSending);
        viewer_->p2p->addListener(&heard_);
    }
    // The replicator goes before host_, whose p2p it was given, and the listener is taken off
    // before the viewer is destroyed. viewer_ may be null when SetUp stopped early.
    void TearDown() override {
        delete audioReplicator;
        audioReplicator = nullptr;
        if (viewer_) viewer_->p2p->removeListener(&heard_);
        viewer_.reset();
        host_.reset();
        std::filesystem::remove_all(folder_);
        MusicServices::TearDown();
    }

    bool pump(const std::function<bool()>& done) {
        return onlinetest::pumpUntil({host_.get(), viewer_.get()}, done);
    }
    // The packets the viewer has received once it holds `count`.
    std::vector<Packet> received(size_t count) {
        // A timeout is recorded as a failure but does not stop the test, so the comparison that
        // follows still shows which packets did arrive.
        EXPECT_TRUE(pump([&] { return heard_.packets.size() >= count; }));
        return heard_.packets;
    }
    static void forwardSample(uint8_t sample) {
        // The upper bits are filler that must not reach the packet, which carries the low byte
        // alone.
        D(1).value = static_cast<int32_t>(0x12345600u | sample);
        svcForwardSample(0);
    }

    std::filesystem::path folder_;
    std::unique_ptr<onlinetest::Machine> host_;
    std::unique_ptr<onlinetest::Machine> viewer_;
    onlinetest::RecordingListener heard_;
};

TEST_F(MusicToPeer, OnlyTheFourLoadersTellThePeerWhichOneRan) {
    D(0).value = 0x609;
    pokeWord(kLevelIndex, 0x0203);
    // Nothing is expected from this call: if it sent a packet, that one would come first in the
    // list and push out the fourth.
    call(kNotALoader);
    EXPECT_EQ(musicWorld, 5) << "the world is set whoever calls";
    call(0x8368A);
    pokeWord(kLevelIndex, 7);
    call(0x83744);
    call(0x83800);
    call(0x838F0);
    // After the packet type come the loader's number and the level index, low byte first, so
    // 0x0203 travels as 0x03, 0x02.
    const std::vector<Packet> expected = {
        {online::kMusicRoutinePacket, 0, 0x03, 0x02}, {online::kMusicRoutinePacket, 1, 7, 0},
        {online::kMusicRoutinePacket, 2, 7, 0},       {online::kMusicRoutinePacket, 3, 7, 0}};
    EXPECT_EQ(received(4), expected);
}

TEST_F(MusicToPeer, SamplesAndStopsGoOutOnlyWhileThisMachineRunsTheGame) {
    forwardSample(0xAB);
    svcMusicStopped(0);
    svcModuleStop(0);
    // While receiving, a sample, a stop and a module start must all stay unsent. Sample 0x22, sent
    // after the role changes back, then arrives directly behind the two stops.
    audioReplicator->setRole(AudioReplicator::kReceiving);
    forwardSample(0x11);
    svcModuleStop(0);
    D(0).value = 0x900;
    call(0x838F0);
    audioReplicator->setRole(AudioReplicator::kSending);
    forwardSample(0x22);
    const std::vector<Packet> expected = {{online::kSamplePlayPacket, 0xAB},
                                          {online::kMusicStopPacket},
                                          {online::kMusicStopPacket},
                                          {online::kSamplePlayPacket, 0x22}};
    EXPECT_EQ(received(4), expected);
}

TEST_F(MusicToPeer, TheViewersGameCannotStopTheMusicItHears) {
    const std::filesystem::path userFolder = folder_ / "user";
    // The override is set before the manager is built and withdrawn after it is deleted, which
    // keeps the test away from the real user folder.
    platform::setUserFolderOverride(userFolder);
    steamManager = new SteamManager();
    ASSERT_NE(steamManager->p2p, nullptr);
    // The flags are set by hand to imitate a viewer's session. The packets themselves still travel
    // through the replicator and the fixture's own pair of machines.
    steamManager->p2p->connected.store(true);
    steamManager->p2p->isHost.store(false);

    svcMusicStopped(0);
    steamManager->p2p->isHost.store(true);  // hosting: the stop goes out again
    svcMusicStopped(0);
    forwardSample(0x33);

    steamManager->p2p->connected.store(false);
    delete steamManager;
    steamManager = nullptr;
    platform::setUserFolderOverride({});
    // If the first stop had gone out, two stops would arrive ahead of the sample and the list
    // would not match.
    const std::vector<Packet> expected = {{online::kMusicStopPacket}, {online::kSamplePlayPacket, 0x33}};
    EXPECT_EQ(received(2), expected);
}

}  // namespace
