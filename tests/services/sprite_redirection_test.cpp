/*
 * Checks how blit source pointers are moved from the game's own sprites to extra sprite banks high
 * in emulated memory. A test sets the drawn entity, its frame and a stick or launch direction,
 * then passes three pointers to the substitution or runs a whole blit. Frames stand for eight
 * directions and the stick for sixteen, so a bank sprite is due only when the two are one
 * sixteenth apart. Drawn entity, directions and emulated memory are shared state, which is why the
 * fixture resets around each test. The last tests boot with generated bank files and load
 * snapshots over them.
 */
#include "services/sprite_redirection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "chips/blitter.h"
#include "runtime/boot.h"
#include "runtime/dispatch.h"
#include "runtime/snapshot.h"
#include "services/analog_movement.h"
#include "services/service_state.h"
#include "tests/harness/routine_harness.h"
#include "tests/platform/temp_folder.h"
#include "tests/runtime/snapshot_files.h"

namespace {

using namespace Sim68k;
using namespace services;

constexpr uint32_t kHeap = 0x120000;      // player 1's block; player 2's at +0x6200
constexpr uint32_t kHeapFree = 0x140000;  // the shot block from +0x9AB8
// Works out to 0x149AB8. The block is 0x2900 bytes long for these tests: a pointer at +0x28FE is
// still moved, one at +0x2900 is not.
constexpr uint32_t kShotBlock = kHeapFree + 0x9AB8;
// Drawn as a shot: its direction comes from an entry under this address in launchDirections, while
// the players' directions come from lastAnalogDirection.
constexpr uint32_t kSpriteShot = 0xB0000;
constexpr uint32_t kElsewhere = 0x50000;

class SpriteRedirection : public vxtest::RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        resetAnalogMovement();
        resetSpriteRedirection();
        pokeLong(kGameHeapBase, kHeap);
        pokeLong(kHeapFreePtr, kHeapFree);
        setCharacters(1, 3);
    }
    // The directions and the drawn entity live outside the fixture, so what a test leaves behind
    // would reach the next one without these resets.
    void TearDown() override {
        resetSpriteRedirection();
        resetAnalogMovement();
        RoutineTest::TearDown();
    }

    // Characters count from 1, one word per player. Numbers 1 to 6 have a bank; the cases below
    // expect 0 and 7 to leave the pointers alone.
    void setCharacters(uint16_t player1, uint16_t player2) {
        pokeWord(kPlayerCharacter, player1);
        pokeWord(kPlayerCharacter + 2, player2);
    }
    // Opens the draw bracket as the game does, with the entity's address in A6. The entity stays
    // the drawn one until svcEndEntityDraw or the next beginDraw, so loops can call this again
    // without closing it.
    void beginDraw(uint32_t entity, uint16_t frame) {
        pokeWord(entity + kEntityFrame, frame);
        A(6).value = static_cast<int32_t>(entity);
        svcBeginEntityDraw(0);
    }

    // Boots on a data folder of the banks but those at `missing` (indexes of kHighMemoryFiles),
    // bank i filled with bytes counting up from 0x11 * (i + 1), so that no two banks agree.
    void bootWithBanks(vxtest::TempFolders& folders, std::initializer_list<size_t> missing) {
        for (size_t i = 0; i < std::size(kHighMemoryFiles); ++i) {
            if (std::find(missing.begin(), missing.end(), i) != missing.end()) continue;
            folders.dataFile(kHighMemoryFiles[i].name, vxtest::pattern(0x6000, static_cast<uint8_t>(0x11 * (i + 1))));
        }
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(bootMachine({}));
        ::testing::internal::GetCapturedStderr();
        // The bases are written after boot, so that the block addresses the tests compute hold
        // whatever boot put into memory.
        pokeLong(kGameHeapBase, kHeap);
        pokeLong(kHeapFreePtr, kHeapFree);
    }

    // One word copied from `from` to `to` by a straight A-to-D blit, as the blitter runs it with
    // the redirection installed.
    void blitWord(uint32_t from, uint32_t to) {
        // The hook is in place for this one blit only; the earlier clients are put back
        // afterwards.
        const auto previous = chips::blitterClients;
        chips::blitterClients.substituteDirectionalSprites = &substituteDirectionalSprites;
        // Minterm 0xF0 makes D a plain copy of A, so the word that arrives at the destination
        // tells which sprite was read.
        pokeWord(chips::kBltcon0, chips::kUseA | chips::kUseD | 0xF0);
        pokeWord(chips::kBltcon1, 0);
        pokeWord(chips::kBltafwm, 0xFFFF);
        pokeWord(chips::kBltalwm, 0xFFFF);
        pokeWord(chips::kBltamod, 0);
        pokeWord(chips::kBltdmod, 0);
        pokeLong(chips::kBltapt, from);
        pokeLong(chips::kBltdpt, to);
        // The height sits above the low six bits and the width in words below them: one line of
        // one word.
        pokeWord(chips::kBltsize, (1 << 6) | 1);
        chips::runBlit();
        chips::blitterClients = previous;
    }
};

// Frame 0 stands for direction 4 and each following frame for two less, modulo 16. A stick one
// above the frame's direction takes the bank sprite one direction back, a stick one below takes
// the one at the same index. Sprites are 0x200 bytes apart: frame 0 with stick 5 wraps to sprite
// 7, so 0x40 becomes 0xFC0000 + 0xE00 + 0x40 = 0xFC0E40.
TEST_F(SpriteRedirection, PlayerFramesHalfAStepOffUseTheCharacterBank) {
    struct Case {
        const char* name;
        int player;
        uint16_t character;
        uint16_t frame;
        uint8_t stick;
        uint32_t at;     // offset of the A pointer in the player's block
        uint32_t moved;  // the A pointer after, 0 when it must stay
    };
    // Walking frames come four to a direction from frame 8 on. Frame 13 stands for direction 2, so
    // stick 3 goes back four frames to 9, and 0x1A00 - 0x800 gives 0x1200. Frame 8 wraps forward
    // by 28 to 36, and 0x1000 + 0x3800 gives 0x4800.
    const Case cases[] = {
        {"up, stick half a step right", 0, 1, 0, 3, 0x40, 0xFC0040},
        {"up, stick half a step left", 0, 1, 0, 5, 0x40, 0xFC0E40},
        {"walking frame 13, stick 3", 0, 1, 13, 3, 0x1A00, 0xFC1200},
        {"walking frame 8 wraps to 36", 0, 1, 8, 5, 0x1000, 0xFC4800},
        {"frame 40 wraps to 47", 0, 1, 40, 5, 0x5000, 0xFC5E00},
        {"frame 41 to 40", 0, 1, 41, 3, 0x5200, 0xFC5000},
        {"frame 2 to 1", 0, 1, 2, 1, 0x400, 0xFC0200},
        {"direction 0, stick 15", 0, 1, 2, 15, 0x400, 0xFC0400},
        {"player 2, character 3", 1, 3, 0, 3, 0x40, 0xFCC440},
        {"last character, last bytes", 0, 6, 8, 5, 0x5FFE, 0xFE81FE},
        {"stick on the frame's direction", 0, 1, 0, 4, 0x40, 0},
        {"stick two steps away", 0, 1, 0, 6, 0x40, 0},
        {"frame 0, stick 15", 0, 1, 0, 15, 0x40, 0},
        {"no character", 0, 0, 0, 3, 0x40, 0},
        {"character without a bank", 0, 7, 0, 3, 0x40, 0},
        {"frame without a bank sprite", 0, 1, 48, 3, 0x40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The banks lie 0x6200 apart as well: character 3 starts at 0xFC0000 + 2 * 0x6200 =
        // 0xFCC400, whichever player has it.
        const uint32_t block = kHeap + (c.player == 1 ? 0x6200 : 0);
        c.player == 0 ? setCharacters(c.character, 3) : setCharacters(1, c.character);
        // Only the drawn player gets the case's direction; the other's is zero, so reading the
        // wrong player's entry would change the result.
        lastAnalogDirection = {};
        lastAnalogDirection[c.player] = c.stick;
        beginDraw(playerEntity(c.player), c.frame);
        uint32_t a = block + c.at;
        uint32_t b = kElsewhere;
        uint32_t cp = block + 0x100;
        substituteDirectionalSprites(a, b, cp);
        EXPECT_EQ(b, kElsewhere);
        if (c.moved == 0) {
            EXPECT_EQ(a, block + c.at);
            EXPECT_EQ(cp, block + 0x100);
        } else {
            EXPECT_EQ(a, c.moved);
            // The shift belongs to the block, not to one pointer. For walking frame 13 the block's
            // new base is 0xFC0000 - 0x800 = 0xFBF800, so C at +0x100 goes to 0xFBF900.
            EXPECT_EQ(cp, c.moved - c.at + 0x100) << "every pointer in the block moves alike";
            EXPECT_LT(a, kMemorySize);
        }
    }
}

// Shots follow the players' direction rule, but their sprites are 0x40 bytes apart and their bank
// starts at 0xFE4C00, after six character banks. Frame 40 launched at 5 moves seven sprites on:
// 0xFE4C00 + 0x200 + 0x1C0 = 0xFE4FC0.
TEST_F(SpriteRedirection, ShotFramesFollowTheirLaunchDirection) {
    struct Case {
        const char* name;
        uint16_t frame;
        int direction;   // -1: the shot has no entry
        uint32_t moved;  // the A pointer after, 0 when it must stay
    };
    const Case cases[] = {
        {"frame 40 to 47", 40, 5, 0xFE4FC0},
        {"frame 41 to 40", 41, 3, 0xFE4DC0},
        {"frame 41, half a step clockwise", 41, 1, 0xFE4E00},
        {"direction 0, launch 15", 42, 15, 0xFE4E00},
        {"last group, last frame", 119, 7, 0xFE4DC0},
        {"first frame of the second run", 88, 5, 0xFE4FC0},
        {"launch on the frame's direction", 40, 4, 0},
        {"below the directional frames", 39, 5, 0},
        {"between the two runs", 72, 5, 0},
        {"just before the second run", 87, 5, 0},
        {"after the directional frames", 120, 5, 0},
        {"no launch remembered", 40, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An entry left by the case before would give the case with direction -1 a launch
        // direction.
        launchDirections.clear();
        if (c.direction >= 0) launchDirections[kSpriteShot] = {static_cast<uint8_t>(c.direction), false};
        beginDraw(kSpriteShot, c.frame);
        uint32_t a = kShotBlock + 0x200;
        uint32_t b = kElsewhere;
        uint32_t cp = kShotBlock + 0x28FE;
        substituteDirectionalSprites(a, b, cp);
        EXPECT_EQ(b, kElsewhere);
        if (c.moved == 0) {
            EXPECT_EQ(a, kShotBlock + 0x200);
            EXPECT_EQ(cp, kShotBlock + 0x28FE);
        } else {
            EXPECT_EQ(a, c.moved);
            EXPECT_EQ(cp, c.moved - 0x200 + 0x28FE);
        }
    }
}

// Each address lies just past an edge of a block, in the gap from 0x6000 to 0x61FF between the
// players' blocks, or far away. Frame 40 stands for direction 4 and the directions are 3 and 5, so
// a substitution is due for each entity and only the address can stop it.
TEST_F(SpriteRedirection, BlitsOutsideTheBlocksAreUntouched) {
    lastAnalogDirection = {3, 3};
    launchDirections[kSpriteShot] = {5, false};
    const uint32_t outside[] = {kElsewhere,     kHeap - 2,      kHeap + 0x6000,     kHeap + 0x61FE,
                                kHeap + 0xC200, kShotBlock - 2, kShotBlock + 0x2900};
    for (const uint32_t entity : {kPlayer1Entity, kPlayer2Entity, kSpriteShot}) {
        beginDraw(entity, 40);
        for (const uint32_t p : outside) {
            SCOPED_TRACE(testing::Message() << std::hex << entity << " " << p);
            uint32_t a = p, b = p, c = p;
            substituteDirectionalSprites(a, b, c);
            EXPECT_EQ(a, p);
            EXPECT_EQ(b, p);
            EXPECT_EQ(c, p);
        }
    }
}

// In 32 bits 0xFFFFC000 + 0x6000 wraps to 0x2000, and 0x40 minus that base gives 0x4040, which
// looks like an offset inside the block. The shot block would likewise wrap to 0x1AB8 and take in
// 0x3000. Low addresses must stay where they are all the same.
TEST_F(SpriteRedirection, BlockBasesNearTheTopDoNotWrapOntoLowMemory) {
    lastAnalogDirection = {3, 3};
    launchDirections[kSpriteShot] = {5, false};
    pokeLong(kGameHeapBase, 0xFFFFC000);
    pokeLong(kHeapFreePtr, 0xFFFF8000);
    for (const uint32_t entity : {kPlayer1Entity, kSpriteShot}) {
        beginDraw(entity, entity == kSpriteShot ? 40 : 0);
        for (const uint32_t p : {0x40u, 0x1000u, 0x3000u}) {
            SCOPED_TRACE(testing::Message() << std::hex << entity << " " << p);
            uint32_t a = p, b = p, c = p;
            substituteDirectionalSprites(a, b, c);
            EXPECT_EQ(a, p);
        }
    }
}

// The range includes low and excludes high, and a refused pointer keeps its value. Offset 0 onto
// 0xFFFFFF still lands on the last byte; offset 2 would give 0x1000001, past the end of memory,
// and is refused.
TEST_F(SpriteRedirection, RelocationStaysInsideEmulatedMemory) {
    const struct {
        uint32_t pointer, low, high, newBase;
        bool moved;
        uint32_t after;
    } cases[] = {
        {0x100, 0x100, 0x200, 0x1000, true, 0x1000},
        {0x1FE, 0x100, 0x200, 0x1000, true, 0x10FE},
        {0x200, 0x100, 0x200, 0x1000, false, 0x200},
        {0x0FE, 0x100, 0x200, 0x1000, false, 0x0FE},
        {0x100, 0x100, 0x200, 0xFFFFFF, true, 0xFFFFFF},
        {0x102, 0x100, 0x200, 0xFFFFFF, false, 0x102},
        {0x102, 0x100, 0x200, 0xFFFFFFF0, false, 0x102},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.pointer << " " << c.newBase);
        uint32_t p = c.pointer;
        EXPECT_EQ(relocateBlitPointer(p, c.low, c.high, c.newBase), c.moved);
        EXPECT_EQ(p, c.after);
    }
}

TEST_F(SpriteRedirection, DrawBracketSetsAndClearsTheDrawnEntity) {
    beginDraw(kPlayer2Entity, 0);
    EXPECT_EQ(chips::drawnEntity, static_cast<int32_t>(kPlayer2Entity));
    svcEndEntityDraw(0);
    EXPECT_EQ(chips::drawnEntity, 0);
}

// A bank boot could not find leaves its room as untouched memory: the game's own sprite is drawn
// instead, for that character and for shots, while the other characters keep theirs.
TEST_F(SpriteRedirection, ABankMissingAtBootIsNeverDrawnFrom) {
    vxtest::TempFolders folders;
    // Index 2 is character 3's bank and the last index is the shot bank.
    bootWithBanks(folders, {2, std::size(kHighMemoryFiles) - 1});
    lastAnalogDirection = {};
    lastAnalogDirection[0] = 3;

    struct Case {
        const char* name;
        uint16_t character;  // player 1's; 0: a shot is drawn
        uint32_t moved;      // the A pointer after, 0 when it must stay
    };
    // A missing bank does not close up the others: character 4 still starts at 0xFC0000 + 3 *
    // 0x6200 = 0xFD2600.
    const Case cases[] = {
        {"character 3, its bank missing", 3, 0},
        {"character 2, its bank there", 2, 0xFC6240},
        {"character 4, its bank there", 4, 0xFD2640},
        {"a shot, the shot bank missing", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t a = c.character == 0 ? kShotBlock + 0x200 : kHeap + 0x40;
        const uint32_t before = a;
        uint32_t b = kElsewhere;
        uint32_t cp = kElsewhere;
        if (c.character == 0) {
            launchDirections.clear();
            launchDirections[kSpriteShot] = {5, false};
            beginDraw(kSpriteShot, 40);
        } else {
            setCharacters(c.character, 1);
            beginDraw(kPlayer1Entity, 0);
        }
        substituteDirectionalSprites(a, b, cp);
        EXPECT_EQ(a, c.moved == 0 ? before : c.moved);
    }
}

// The redirection as the blitter runs it: a straight A-to-D copy of one word.
TEST_F(SpriteRedirection, TheBlitterDrawsTheBankSpriteWhileAPlayerIsDrawn) {
    pokeWord(kHeap + 0x40, 0x1111);
    pokeWord(kCharacterBanks + 0x40, 0x2222);
    lastAnalogDirection[0] = 3;

    beginDraw(kPlayer1Entity, 0);
    blitWord(kHeap + 0x40, 0x60000);
    EXPECT_EQ(peekWord(0x60000), 0x2222);
    // The pointer register runs on from the bank address, two bytes for the word copied, and not
    // from the heap address that was written to it.
    EXPECT_EQ(peekLong(chips::kBltapt), kCharacterBanks + 0x42);
    EXPECT_EQ(peekLong(chips::kBltdpt), 0x60002u);

    svcEndEntityDraw(0);
    blitWord(kHeap + 0x40, 0x60000);
    EXPECT_EQ(peekWord(0x60000), 0x1111);
    EXPECT_EQ(peekLong(chips::kBltapt), kHeap + 0x42);
}

// A snapshot holds the banks of the run that saved it: another edition's, or the untouched
// memory of a bank that run had not found. The banks are this run's data files, so after a load
// they hold what this run's boot placed, and a bank this run has not found is still not drawn
// from, whatever the snapshot held in its room.
TEST_F(SpriteRedirection, ASnapshotLoadLeavesThisRunsBanks) {
    vxtest::TempFolders folders;
    constexpr size_t kMissingHere = 2;  // character 3's bank
    bootWithBanks(folders, {kMissingHere});
    // Taken straight after boot, from the first bank to the end of memory, as the reference for
    // each load.
    const std::vector<uint8_t> banks(emulatedMemory + kCharacterBanks, emulatedMemory + kMemorySize);
    const SnapshotStorage previousStorage = snapshotStorage;
    // Static, so that the lambda below can use it without a capture.
    static std::vector<uint8_t> file;
    snapshotStorage.readCloudFile = [](const std::string&, std::vector<uint8_t>& data) {
        data = file;
        return true;
    };
    constexpr uint32_t kLoadMarker = 0x100000;  // shows the load replaced memory
    // Set once for all passes, so the stick direction has to outlast each load for character 1 to
    // be drawn from its bank.
    lastAnalogDirection = {3, 0};

    for (const vxtest::SavedBanks& saved : vxtest::kOtherRunsBanks) {
        SCOPED_TRACE(saved.name);
        std::vector<uint8_t> image(SnapshotImage::kSize);
        // The image starts as a copy of current memory; the saved banks and the marker must go in
        // after it or the copy would overwrite them.
        std::memcpy(image.data(), emulatedMemory, kMemorySize);
        vxtest::putSavedBanks(image, saved);
        image[kLoadMarker] = 0xC5;
        for (int b = 0; b < 4; ++b) {
            // The entry address is stored lowest byte first, and loadSnapshot hands it back as its
            // result.
            image[SnapshotImage::kChainOffset + static_cast<size_t>(b)] = static_cast<uint8_t>(kGameMainEntry >> (8 * b));
        }
        file = vxtest::deflateImage(image);
        ASSERT_TRUE(requestSnapshotLoad("banks.bin", true));
        ASSERT_EQ(loadSnapshot(), static_cast<int32_t>(kGameMainEntry));
        EXPECT_EQ(lastSnapshotLoadResult(), SnapshotResult::Succeeded);
        EXPECT_EQ(peekByte(kLoadMarker), 0xC5);
        // Ends at the first byte that differs, or at the size when none does, so a failure can
        // name the address.
        size_t differ = 0;
        while (differ < banks.size() && banks[differ] == emulatedMemory[kCharacterBanks + differ]) ++differ;
        EXPECT_EQ(differ, banks.size()) << "the banks differ from boot's from 0x" << std::hex << kCharacterBanks + differ;

        // Player 1, character 1: drawn from this run's bank. Character 3: its own sprite.
        pokeWord(kHeap + 0x40, 0x1111);
        for (const uint16_t character : {uint16_t{1}, uint16_t{3}}) {
            SCOPED_TRACE(character);
            setCharacters(character, 1);
            beginDraw(kPlayer1Entity, 0);
            blitWord(kHeap + 0x40, 0x60000);
            // Bank 0 counts up from 0x11, so offset 0x40 holds 0x11 + 0x40 = 0x51 and then 0x52.
            // Character 3 has no bank here and gets the 0x1111 poked into the heap.
            EXPECT_EQ(peekWord(0x60000), character == 1 ? 0x5152 : 0x1111);
            svcEndEntityDraw(0);
        }
    }
    snapshotStorage = previousStorage;
}

}  // namespace
