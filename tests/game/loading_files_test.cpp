// File loading by id: names, templates and tables of the image, the demo file and the packed
// archive, the file cache, the four drive tries, the retry cycle and the fatal flash.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <functional>
#include <string>
#include <vector>

#include "tests/game/loading_fixture.h"
#include "tests/game/rnc_packer.h"

namespace loadingtest {
namespace {

using Sim68k::A;
using Sim68k::D;

constexpr uint32_t kDest = 0x300000;
// The cache starts at 0x1B0000, so 0x1FD800 - 0x1B0000 = 0x4D800 bytes lie between it and the
// memory top, far more than these packed files need. Only the fill-up test moves the free pointer
// close to the top.
constexpr uint32_t kCacheMemory = 0x80000 + 0x130000;
constexpr uint32_t kMemoryTopValue = 0x1FD800;
constexpr uint32_t kArchive = A5 + 0x2079A;
constexpr uint32_t kWorkBuffer = 0x140000;
constexpr uint32_t kCheckBuffer = 0x160000;

// `size` bytes of a recognisable pattern.
std::vector<uint8_t> content(size_t size, uint8_t seed) {
    std::vector<uint8_t> out(size);
    // The i >> 5 term adds one more every 32 bytes, so the pattern does not repeat after 256 bytes
    // and data copied from a wrong page still shows. With seed 7, byte 0 is 7 and byte 32 is 7 +
    // 96 + 1 = 104.
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(seed + i * 3 + (i >> 5));
    return out;
}

class Loader : public LoadingTest {
protected:
    void SetUp() override {
        LoadingTest::SetUp();
        // Sprite names: 8-byte heads (+6 the colour), names padded to even addresses.
        uint32_t p = kSpriteNameTable;
        // Writes one entry at p and moves p past it: "sprite0.bin" takes 8 + 11 + 1 = 20 bytes.
        // The order of the calls gives the index, so the three names answer to ids 0x100, 0x101
        // and 0x102.
        auto spriteEntry = [&](const std::string& name, uint8_t colour) {
            fill(p, 8, 0x11);
            pokeByte(p + 6, colour);
            pokeString(p + 8, name);
            p += 8 + static_cast<uint32_t>(name.size()) + 1;
            p += p & 1;
        };
        spriteEntry("sprite0.bin", 3);
        // A colour byte with the top bit set is not taken as it stands: SpriteFilesSetTheBobColour
        // expects a colour that depends on the level for this entry.
        spriteEntry("sp1.bin", 0x85);
        spriteEntry("abc", 4);
        // The table ends with one more head that has 0xFF where its name would begin, so the head
        // has to be written as well for the end mark to be found 8 bytes on.
        fill(p, 8, 0x11);
        pokeByte(p + 8, 0xFF);
        pokeNames(kDataNameTable, {"intro.pic", "shop.pic", "tally.pic"});
        pokeNames(kSoundNameTable, {"bank0.snd", "bank1.snd"});
        // The '?' stands at a different offset in the templates: 3 here, 7 in the chapter name, 0
        // in the level and misc names. The loader writes the digit or letter straight into this
        // memory.
        pokeString(kTileSetTemplate, "set?.bin");
        pokeString(kSubTemplate8, "chapter?.bin");
        pokeString(kLevelTemplate, "?level.bin");
        pokeString(kSubTemplate4, "?misc.bin");
        pokeString(kDemoFileName, "demos.bin");
        pokeString(kDrivePath, "DF0:");
        pokeString(kCheckFileName2, "check2");
        pokeString(kCheckFileName, "check");
        pokeByte(kRequestedDiskDigit, '1');
        pokeLong(kMemoryTop, kMemoryTopValue);
        // An empty cache: the free pointer at its start, the end mark 0xFFFF as the first id, and
        // the enable word set. Tests that need a fresh cache put back the first two.
        pokeLong(at(kFileCacheFreePtr), kCacheMemory);
        pokeWord(at(kFileCache), 0xFFFF);
        pokeWord(at(kFileCacheEnabled), 1);
        pokeLong(at(kLoaderWorkBuffer), kWorkBuffer);
        pokeLong(at(kFileLoadBuffer), kCheckBuffer);
        pokeLong(at(kPackedArchivePtr), kArchive);
        // Records the enable word at the moment the screen is called, since the loader has put it
        // back by the time it returns and a later look could not show the change.
        fakeRoutine(entry::kShowLoadingScreen, [this] {
            cacheEnabledDuringLoadingScreen.push_back(Sim68k::readWord(at(kFileCacheEnabled)));
        });
        // The loader tries again after this screen, so a test that expects a failure must set
        // onRetry to supply a usable file sooner or later. The counter goes up before onRetry
        // runs, so the hook sees 1 on the first retry.
        fakeRoutine(entry::kShowLoadRetryScreen, [this] {
            ++retries;
            if (onRetry) {
                onRetry();
            } else {
                ADD_FAILURE() << "the retry screen came up";
                // Without this stop the loader would go round the retry cycle with the same
                // missing or bad file until the instruction budget ran out.
                Sim68k::runState = Sim68k::Stopping;
            }
        });
    }

    // Names stand one after another with no padding, each with its zero byte, and 0xFF takes the
    // place of a next name. A name is found by counting from the start, so the order in the list
    // is the index.
    void pokeNames(uint32_t address, const std::vector<std::string>& names) {
        for (const std::string& n : names) {
            pokeString(address, n);
            address += static_cast<uint32_t>(n.size()) + 1;
        }
        pokeByte(address, 0xFF);
    }

    // loadFileById with D0 = id, A0 = destination, D1 = room; other registers distinct.
    void load(uint16_t id, uint32_t destination = kDest, uint32_t room = 0x10000, uint64_t budget = 20'000'000) {
        fillRegisters();
        // The high word is junk on purpose: the id is the low word alone, and the register tests
        // then show whether the whole of D0 came back.
        setReg(D(0), 0xABCD0000u | id);
        setReg(A(0), destination);
        setReg(D(1), room);
        // Taken after the three arguments are set, so a test can compare the registers on return
        // with those the loader really got.
        before = registers();
        call(entry::kLoadFileById, budget);
    }

    // A cache entry is 6 bytes: a word with the id, then a long with the address of the packed
    // copy. An id of 0xFFFF marks the end of the entries in use.
    uint32_t cacheId(int n) const { return peekWord(at(kFileCache + 6 * n)); }
    uint32_t cacheAddress(int n) const { return peekLong(at(kFileCache + 6 * n + 2)); }

    Registers before;
    int retries = 0;
    std::function<void()> onRetry;
    std::vector<uint16_t> cacheEnabledDuringLoadingScreen;
};

TEST_F(Loader, ASecondLoadUnpacksFromTheCacheWithTheSameBytes) {
    const auto data = content(3000, 7);
    const auto packed = rnctest::packMethod1(data);
    addHostFile("shop.pic", packed);
    load(0x501, kDest);
    EXPECT_EQ(hostRequests, std::vector<std::string>{"DF0:shop.pic"});
    EXPECT_EQ(peekBytes(kDest, data.size()), data);
    EXPECT_EQ(peekLong(at(kLoadedLength)), 3000u);
    EXPECT_EQ(cacheId(0), 0x501u);
    EXPECT_EQ(cacheAddress(0), kCacheMemory);
    EXPECT_EQ(cacheId(1), 0xFFFFu);
    // The cache holds the file as the host gave it, still packed, so the free pointer moves by the
    // packed size and not by 3000.
    EXPECT_EQ(peekLong(at(kFileCacheFreePtr)), kCacheMemory + packed.size());
    EXPECT_EQ(peekBytes(kCacheMemory, packed.size()), packed);

    // Clearing the length and using another destination make sure that the second load does the
    // work itself and does not pass on what the first one left.
    pokeLong(at(kLoadedLength), 0);
    load(0x501, kDest + 0x10000);
    EXPECT_EQ(hostRequests.size(), 1u) << "no second host load";
    EXPECT_EQ(peekBytes(kDest + 0x10000, data.size()), data);
    EXPECT_EQ(peekLong(at(kLoadedLength)), 3000u);
    EXPECT_EQ(D(1).getLong(), 3000u);
    // Two zeros for two loads: the cache is switched off while the loading screen is up, even when
    // the file then comes from the cache, and the next check sees it on again.
    EXPECT_EQ(cacheEnabledDuringLoadingScreen, (std::vector<uint16_t>{0, 0}));
    EXPECT_EQ(peekWord(at(kFileCacheEnabled)), 1u);
    EXPECT_EQ(peekWord(at(kCurrentFileId)), 0x501u);
}

TEST_F(Loader, TheLengthComesBackMadeEvenAndTheRegistersKept) {
    addHostFile("intro.pic", rnctest::packMethod2(bytesOf("HELLO")));
    load(0x500);
    EXPECT_EQ(peekLong(at(kLoadedLength)), 5u);
    // Five bytes are stored as the exact length, but D1 returns 5 rounded up to 6. It is the only
    // register that may differ from its value at entry.
    Registers expected = before;
    expected.d[1] = 6;
    EXPECT_EQ(registers(), expected);
    EXPECT_EQ(peekString(kDest, 5), "HELLO");
}

TEST_F(Loader, IdsOutsideTheCategoriesOrTablesLoadNothing) {
    // The first three ids have high bytes that name no category. The others are past the end of
    // their tables: index 4 of three data names, index 3 of two sound names and index 4 of three
    // sprite names.
    for (uint16_t id : std::initializer_list<uint16_t>{0x0000, 0x0A00, 0x7F05, 0x0504, 0x0603, 0x0104}) {
        // A stale length of 7 shows that nothing was loaded: it stays 7, and D1 returns it rounded
        // up to 8. The id is still recorded as the current one.
        pokeLong(at(kLoadedLength), 7);
        load(id);
        EXPECT_EQ(D(1).getLong(), 8u) << std::hex << id;
        EXPECT_EQ(peekLong(at(kLoadedLength)), 7u) << std::hex << id;
        EXPECT_EQ(peekWord(at(kCurrentFileId)), id);
    }
    EXPECT_TRUE(hostRequests.empty());
    EXPECT_TRUE(callsOf(entry::kShowLoadingScreen).empty());
}

TEST_F(Loader, NamesComeFromTheTablesAndTemplates) {
    struct Case {
        uint16_t id;
        const char* name;
        uint32_t templateByte;
        char written;
    };
    // The low byte of the id is added to '1' or to 'a': 0x202 gives '1' + 2 = '3', and 0x30F gives
    // 'a' + 15 = 'p'. A templateByte of 0 marks names that come from a table, where no character
    // is written.
    const Case cases[] = {
        {0x202, "set3.bin", kTileSetTemplate + 3, '3'},
        {0x300, "alevel.bin", kLevelTemplate, 'a'},
        {0x30F, "plevel.bin", kLevelTemplate, 'p'},
        {0x401, "bmisc.bin", kSubTemplate4, 'b'},
        {0x804, "chapter5.bin", kSubTemplate8 + 7, '5'},
        {0x502, "tally.pic", 0, 0},
        {0x601, "bank1.snd", 0, 0},
        {0x100, "sprite0.bin", 0, 0},
        {0x102, "abc", 0, 0},
    };
    for (const Case& c : cases) {
        // Only the expected name is on the host, so a wrong name could not be served. The ids all
        // differ, so no case is answered by the copy an earlier one left in the cache.
        hostFiles.clear();
        hostRequests.clear();
        addHostFile(c.name, rnctest::packMethod1(content(40, static_cast<uint8_t>(c.id))));
        load(c.id);
        EXPECT_EQ(hostRequests, std::vector<std::string>{std::string("DF0:") + c.name}) << std::hex << c.id;
        if (c.templateByte != 0) {
            EXPECT_EQ(peekByte(c.templateByte), static_cast<uint8_t>(c.written));
        }
        EXPECT_EQ(peekBytes(kDest, 40), content(40, static_cast<uint8_t>(c.id)));
    }
}

TEST_F(Loader, SpriteFilesSetTheBobColour) {
    addHostFile("sprite0.bin", rnctest::packMethod1(content(16, 1)));
    addHostFile("sp1.bin", rnctest::packMethod1(content(16, 2)));
    struct Case {
        uint16_t id;
        uint16_t level;
        uint8_t colour;
    };
    // Entry 0 gives its colour 3 unchanged at level 9. Entry 1 holds 0x85 and gives 0x0F up to
    // level 3 and 0x0B from level 4. Later loads of 0x101 can come from the cache, and the colour
    // must be set for them too.
    const Case cases[] = {{0x100, 9, 3}, {0x101, 0, 0x0F}, {0x101, 3, 0x0F}, {0x101, 4, 0x0B}, {0x101, 13, 0x0B}};
    for (const Case& c : cases) {
        pokeWord(at(kLevelIndex), c.level);
        load(c.id);
        EXPECT_EQ(peekByte(at(kBobFillColour)), c.colour) << std::hex << c.id << " level " << c.level;
    }
}

TEST_F(Loader, ADemoIsCopiedOutOfTheDemoFileAndSetsTheLevel) {
    std::vector<uint8_t> file;
    const int kDemos = 5;
    for (int i = 0; i < kDemos; ++i) {
        // The file opens with one big-endian offset word per demo, counted from the start of the
        // file. Five words take 10 bytes, so demo 3 starts at 10 + 3 * 0x900 = 0x1B0A.
        const uint16_t offset = static_cast<uint16_t>(2 * kDemos + i * 0x900);
        file.push_back(static_cast<uint8_t>(offset >> 8));
        file.push_back(static_cast<uint8_t>(offset));
    }
    for (int i = 0; i < kDemos; ++i) {
        auto demo = content(0x900, static_cast<uint8_t>(0x40 * i));
        // Bytes 4 and 5 of a demo are its level number as a big-endian word, here 10 plus the
        // demo's index, so demo 3 must set the level to 13.
        demo[4] = 0;
        demo[5] = static_cast<uint8_t>(10 + i);
        file.insert(file.end(), demo.begin(), demo.end());
    }
    addHostFile("demos.bin", rnctest::packMethod1(file));
    load(0x703, kDest, 7);
    // Demo 3 was made with the seed 0x40 * 3 = 0xC0. The level word is put over the pattern here
    // in the same way as in the file.
    auto expected = content(0x900, 0xC0);
    expected[4] = 0;
    expected[5] = 13;
    EXPECT_EQ(peekBytes(kDest, 0x900), expected);
    EXPECT_EQ(peekWord(at(kLevelIndex)), 13u);
    EXPECT_EQ(peekLong(at(kLoadedLength)), 0x900u);
    EXPECT_EQ(D(1).getLong(), 0x900u);
    // A0 comes back just past the copied demo, unlike an ordinary load, which gives A0 back
    // unchanged.
    EXPECT_EQ(A(0).getLong(), kDest + 0x900);
    EXPECT_EQ(D(0).getLong(), before.d[0]);
    EXPECT_EQ(A(1).getLong(), before.a[1]);
    // The whole demo file is unpacked into the staging area first, and the one demo is copied from
    // there, so staging must have room for all 11530 bytes.
    EXPECT_EQ(peekBytes(at(kDemoStaging), file.size()), file);

    // Cached under the id asked for: another demo loads the file again.
    load(0x701, kDest);
    EXPECT_EQ(hostRequests.size(), 2u);
    EXPECT_EQ(peekWord(at(kLevelIndex)), 11u);
    EXPECT_EQ(cacheId(0), 0x703u);
    EXPECT_EQ(cacheId(1), 0x701u);
}

class Archive : public Loader {
protected:
    // Entries placed one after another from kEntries, the table at kArchive.
    void build(const std::vector<std::vector<uint8_t>>& entries) {
        // The table holds absolute addresses, and an entry's length is the next address minus its
        // own. That is why the entries must lie without gaps and one more long must follow the
        // last one.
        uint32_t p = kEntries;
        for (size_t i = 0; i < entries.size(); ++i) {
            pokeLong(kArchive + 4 * static_cast<uint32_t>(i), p);
            pokeBytes(p, entries[i]);
            p += static_cast<uint32_t>(entries[i].size());
        }
        pokeLong(kArchive + 4 * static_cast<uint32_t>(entries.size()), p);
    }
    static constexpr uint32_t kEntries = 0x180000;
};

TEST_F(Archive, PackedEntriesUnpackAndOthersAreCopied) {
    const auto packedData = content(500, 9);
    const auto packed = rnctest::packMethod2(packedData);
    const auto raw = content(77, 3);
    // The third entry is empty: its address equals the next one, which gives length 0.
    build({packed, raw, {}});
    load(0x900);
    EXPECT_EQ(peekBytes(kDest, 500), packedData);
    EXPECT_EQ(D(1).getLong(), 500u);
    // What A0 holds on return depends on the kind of entry: the archive table after a packed one,
    // the end of the source bytes after a raw copy.
    EXPECT_EQ(A(0).getLong(), kArchive);
    load(0x901);
    EXPECT_EQ(peekBytes(kDest, 77), raw);
    EXPECT_EQ(peekLong(at(kLoadedLength)), 77u);
    EXPECT_EQ(D(1).getLong(), 78u);
    EXPECT_EQ(A(0).getLong(), kEntries + packed.size() + 77);
    load(0x902);
    EXPECT_EQ(peekLong(at(kLoadedLength)), 0u);
    EXPECT_EQ(A(0).getLong(), kEntries + packed.size() + 77);
    // One call of this service for each of the three archive loads, the empty entry included.
    EXPECT_EQ(serviceCalls(kSvcNoOp22).size(), 3u);
    EXPECT_TRUE(hostRequests.empty());
    EXPECT_EQ(A(6).getLong(), before.a[6]);
}

// An entry that does not fit the room stops the game before anything is written.
TEST_F(Archive, AnEntryLongerThanItsRoomStopsTheGame) {
    const auto packed = rnctest::packMethod1(content(500, 9));
    build({packed, content(77, 3)});
    // Entry 0 would unpack to 500 bytes and entry 1 is 77 bytes long, one more than the room of 76
    // given below, so the raw case tests the exact limit.
    for (uint16_t id : std::initializer_list<uint16_t>{0x900, 0x901}) {
        fill(kDest, 600, 0xEE);
        pokeWord(kColor00, 0);
        // The call is made here and not through load() because the flash never returns: the last
        // argument allows the budget to run out, and that is what the test expects.
        const vxtest::CallResult r = [&] {
            fillRegisters();
            setReg(D(0), id);
            setReg(A(0), kDest);
            setReg(D(1), 76);
            return call(entry::kLoadFileById, 5000, true);
        }();
        EXPECT_TRUE(r.budgetExceeded) << std::hex << id;
        const uint16_t colour = Sim68k::readWord(kColor00);
        // The budget can end at any point of the cycle, so any of the three colours will do. The
        // register was set to 0 before the call, so a nonzero value must come from the flash.
        EXPECT_TRUE(colour == 0x0F00 || colour == 0x000F || colour == 0x0FF0) << "the flash ran";
        EXPECT_EQ(peekBytes(kDest, 600), std::vector<uint8_t>(600, 0xEE)) << std::hex << id;
    }
}

TEST_F(Loader, AMissingFileTakesFourTriesThenTheRetryScreen) {
    const auto packed = rnctest::packMethod1(content(100, 5));
    onRetry = [&] { addHostFile("tally.pic", packed); };
    testing::internal::CaptureStderr();
    load(0x502);
    const std::string log = testing::internal::GetCapturedStderr();
    // DF0 to DF3 make up one attempt. The retry screen then puts the file in place, and the next
    // attempt starts again at DF0 and finds it there.
    EXPECT_EQ(hostRequests, (std::vector<std::string>{"DF0:tally.pic", "DF1:tally.pic", "DF2:tally.pic",
                                                       "DF3:tally.pic", "DF0:tally.pic"}));
    EXPECT_EQ(peekByte(kDriveDigit), '0');
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(peekBytes(kDest, 100), content(100, 5));
    EXPECT_EQ(callsOf(entry::kShowLoadingScreen).size(), 2u) << "each attempt begins with it";
    EXPECT_NE(log.find("\"tally.pic\""), std::string::npos) << log;
    // The first and last places where the name occurs are the same, so four failed drives put it
    // into the log only once.
    EXPECT_EQ(log.find("tally.pic"), log.rfind("tally.pic")) << "named once per retry cycle: " << log;
}

// Data that are not a packed file are never accepted, and never become a cached success.
TEST_F(Loader, DataThatDoNotUnpackGoRoundTheRetryCycleAndAreNotCached) {
    const auto good = rnctest::packMethod1(content(64, 8));
    struct Case {
        const char* what;
        std::vector<uint8_t> bad;
    };
    // Each case breaks the packed file at another point: the signature, the lengths, the header's
    // size or the end of the stream, which is cut by 3 bytes.
    const Case cases[] = {
        {"RN but no signature", {'R', 'N', 'X', 'Y', 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 0, 0, 1, 'a', 'b', 'c', 'd'}},
        {"RN with a length beyond the file", bytesOf("RNXYabcdefghijklmnopqrstuvwxyz")},
        {"plain data", bytesOf("plain data, not packed at all")},
        {"shorter than a header", bytesOf("RNC\x01")},
        {"stream longer than the file", std::vector<uint8_t>(good.begin(), good.end() - 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hostFiles.clear();
        retries = 0;
        // The case before left a good copy of 0x500 in the cache. Without this reset the load
        // would be served from it and never see the bad data.
        pokeLong(at(kFileCacheFreePtr), kCacheMemory);
        pokeWord(at(kFileCache), 0xFFFF);
        addHostFile("intro.pic", c.bad);
        int badAttempts = 0;
        onRetry = [&] {
            // The bad file stays for three rounds and is replaced in the third, so a bad file that
            // had slipped into the cache in the first round would show up here.
            if (++badAttempts == 3) addHostFile("intro.pic", good);
        };
        load(0x500);
        EXPECT_EQ(retries, 3);
        EXPECT_EQ(peekLong(at(kLoadedLength)), 64u);
        EXPECT_EQ(peekBytes(kDest, 64), content(64, 8));
        EXPECT_EQ(cacheId(0), 0x500u);
        EXPECT_EQ(peekBytes(cacheAddress(0), good.size()), good);
        EXPECT_EQ(cacheId(1), 0xFFFFu);
    }
}

// An unpacked length beyond the room is a failed load: nothing is written past the room.
TEST_F(Loader, AFileThatUnpacksBeyondItsRoomIsAFailedLoad) {
    // Runs pack small: the packed files fit the room; only their unpacked lengths may not.
    const std::vector<uint8_t> a(100, 'a'), b(50, 'b'), c(30, 'c');
    addHostFile("shop.pic", rnctest::packMethod1(a));
    onRetry = [&] { addHostFile("shop.pic", rnctest::packMethod1(b)); };
    fill(kDest, 200, 0xEE);
    load(0x501, kDest, 64);
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(peekBytes(kDest, 50), b);
    // Only bytes from 64 on are checked, 200 - 64 = 136 of them. What a failed try may leave
    // inside the room is not laid down.
    EXPECT_EQ(peekBytes(kDest + 64, 136), std::vector<uint8_t>(136, 0xEE));

    // A cached file is held to the room of each load too. It cannot serve a smaller room, so
    // every try asks the host again (with the cache on throughout), and the retry cycle ends
    // as soon as the host has a file that fits.
    ASSERT_EQ(cacheId(0), 0x501u);
    retries = 0;
    hostRequests.clear();
    onRetry = [&] {
        // The host keeps the 50-byte file for two more retries, and it does not fit the room of 40
        // either. The third retry brings the 30-byte one, which makes 1 + 3 = 4 requests, each
        // answered by DF0.
        if (retries == 3) addHostFile("shop.pic", rnctest::packMethod1(c));
    };
    fill(kDest, 200, 0xEE);
    load(0x501, kDest, 40);
    EXPECT_EQ(retries, 3);
    EXPECT_EQ(hostRequests.size(), 4u) << "the host is asked on every try";
    EXPECT_EQ(peekWord(at(kFileCacheEnabled)), 1u);
    EXPECT_EQ(peekBytes(kDest, 30), c);
    EXPECT_EQ(peekBytes(kDest + 40, 160), std::vector<uint8_t>(160, 0xEE));
}

TEST_F(Loader, TheCacheFillsUpAtMemoryTopAndAtItsHundredthEntry) {
    const auto packed = rnctest::packMethod1(content(300, 4));
    addHostFile("shop.pic", packed);
    struct Case {
        int32_t roomLeft;  // memoryTop - fileCacheFreePtr - the file's length
        bool stored;
    };
    for (const Case& c : {Case{0, false}, Case{1, true}}) {
        // With roomLeft 0 the file would end exactly at the memory top and is refused; with 1 it
        // ends one byte below and is stored. The load itself succeeds both ways, and only a
        // refusal sets the full flag.
        const uint32_t free = kMemoryTopValue - static_cast<uint32_t>(packed.size()) - static_cast<uint32_t>(c.roomLeft);
        pokeLong(at(kFileCacheFreePtr), free);
        pokeWord(at(kFileCache), 0xFFFF);
        pokeByte(at(kFileCacheFull), 0);
        load(0x501);
        EXPECT_EQ(peekBytes(kDest, 300), content(300, 4));
        EXPECT_EQ(peekByte(at(kFileCacheFull)), c.stored ? 0 : 0xFF) << c.roomLeft;
        EXPECT_EQ(cacheId(0), c.stored ? 0x501u : 0xFFFFu) << c.roomLeft;
        EXPECT_EQ(peekLong(at(kFileCacheFreePtr)), c.stored ? free + packed.size() : free);
    }

    // 99 entries in use: the 100th takes the file and writes no end mark behind the table.
    pokeLong(at(kFileCacheFreePtr), kCacheMemory);
    pokeByte(at(kFileCacheFull), 0);
    // The ids from 0x6000 match no file loaded here, so the search has to pass all 99 entries to
    // reach the end mark.
    for (int n = 0; n < 99; ++n) {
        pokeWord(at(kFileCache + 6 * n), static_cast<uint16_t>(0x6000 + n));
        pokeLong(at(kFileCache + 6 * n + 2), 0x1F0000);
    }
    pokeWord(at(kFileCache + 6 * 99), 0xFFFF);
    // Byte 600 is the first one after 100 entries of 6 bytes. The value put there must survive,
    // which shows that no end mark follows the last entry.
    pokeLong(at(kFileCache + 600), 0x12345678);
    load(0x501);
    EXPECT_EQ(cacheId(99), 0x501u);
    EXPECT_EQ(peekLong(at(kFileCache + 600)), 0x12345678u);
    EXPECT_EQ(peekByte(at(kFileCacheFull)), 0);
    // A 101st file finds no entry free: it is loaded but not stored, the full flag goes up, and
    // the free pointer still counts only the file before it.
    addHostFile("intro.pic", packed);
    load(0x500);
    EXPECT_EQ(peekByte(at(kFileCacheFull)), 0xFF);
    EXPECT_EQ(peekBytes(kDest, 300), content(300, 4));
    EXPECT_EQ(peekLong(at(kFileCacheFreePtr)), kCacheMemory + packed.size());
}

TEST_F(Loader, WithTheCacheOffNothingIsLookedUpOrStored) {
    addHostFile("shop.pic", rnctest::packMethod1(content(80, 6)));
    pokeWord(at(kFileCacheEnabled), 0);
    load(0x501);
    load(0x501);
    EXPECT_EQ(hostRequests.size(), 2u);
    EXPECT_EQ(cacheId(0), 0xFFFFu);
    EXPECT_EQ(peekLong(at(kFileCacheFreePtr)), kCacheMemory);
}

TEST_F(Loader, LoadFromAnyDriveCopiesTheNameAndCountsTheTries) {
    addHostFile("a.bin", content(10, 1));
    std::string longName(100, 'x');
    pokeString(0x150000, "a.bin");
    pokeString(0x150100, longName);
    struct Case {
        uint32_t name;
        uint32_t d0, d1;
        uint16_t d7;
        size_t requests;
        std::string copied;
    };
    // D7 counts the tries down from 3: a hit on the first drive leaves 3, four misses leave
    // 0xFFFF. The name of 100 characters is cut to 79, which with its zero byte makes 80.
    const Case cases[] = {
        {0x150000, 0, 10, 3, 1, "a.bin"},
        {0x150100, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF, 4, std::string(79, 'x')},
    };
    for (const Case& c : cases) {
        hostRequests.clear();
        fillRegisters();
        setReg(A(0), c.name);
        setReg(A(1), kDest);
        setReg(D(1), 1000);
        pokeWord(kDmacon, 0);
        const Registers entryRegs = registers();
        call(entry::kLoadFromAnyDrive);
        Registers expected = entryRegs;
        expected.d[0] = c.d0;
        expected.d[1] = c.d1;
        expected.d[7] = c.d7;
        expected.a[0] = kDrivePath;
        expected.a[2] = kWorkBuffer;
        EXPECT_EQ(registers(), expected) << c.copied;
        EXPECT_EQ(hostRequests.size(), c.requests);
        // Up to 90 characters are read so that a copy longer than 79 would be seen.
        EXPECT_EQ(peekString(kDrivePathName, 90), c.copied);
        EXPECT_EQ(peekWord(kDmacon), 0x8250u);
        EXPECT_EQ((Sim68k::statusRegister & Sim68k::kFlagZ) != 0, c.d0 == 0);
        EXPECT_EQ((Sim68k::statusRegister & Sim68k::kFlagN) != 0, c.d0 != 0);
    }
}

TEST_F(Loader, TheHostLoadKeepsTheRegistersTheServiceMayChange) {
    fakeHostService(kSvcLoadFile, [] {
        // This fake takes the place of the fixture's and overwrites D2 to D7 and A0 to A6, so the
        // routine itself must save them. A7 is left alone because it is the stack pointer.
        for (int i = 2; i < 8; ++i) setReg(D(i), 0xDEAD0000u + static_cast<uint32_t>(i));
        for (int i = 0; i < 7; ++i) setReg(A(i), 0xBEEF00u + static_cast<uint32_t>(i));
        setReg(D(0), 0);
        setReg(D(1), 42);
    });
    fillRegisters();
    Registers expected = registers();
    expected.d[0] = 0;
    expected.d[1] = 42;
    call(entry::kHostLoadNamedFile);
    EXPECT_EQ(registers(), expected);
    EXPECT_EQ(serviceCalls(kSvcLoadFile).size(), 1u);
}

TEST_F(Loader, TheRetryScreensCheckFileDependsOnTheDiskAsked) {
    addHostFile("check2", content(8, 1));
    struct Case {
        uint8_t disk;
        bool loads;
        const char* name;
    };
    // Only "check2" exists on the host, so disk '2' returns with Z set and disk '1', which asks
    // for "check", with Z clear. The registers come back unchanged either way, so the flag is the
    // only answer.
    for (const Case& c : {Case{'2', true, "check2"}, Case{'1', false, "check"}}) {
        hostRequests.clear();
        pokeByte(kRequestedDiskDigit, c.disk);
        fillRegisters();
        setReg(D(1), 0xFFFF);
        const Registers entryRegs = registers();
        call(entry::kLoadRetryScreenPicture);
        EXPECT_EQ(registers(), entryRegs);
        EXPECT_EQ((Sim68k::statusRegister & Sim68k::kFlagZ) != 0, c.loads);
        ASSERT_FALSE(hostRequests.empty());
        // Drops the four characters of the drive prefix.
        EXPECT_EQ(hostRequests[0].substr(4), c.name);
    }
    EXPECT_EQ(peekBytes(kCheckBuffer, 8), content(8, 1));
}

TEST_F(Loader, TheFatalFlashCyclesThreeColoursUntilStopped) {
    std::vector<uint16_t> colours;
    everyInstructions(1, [&] {
        const uint16_t c = Sim68k::readWord(kColor00);
        // Notes a colour only when it changes, because several instructions run between two
        // writes.
        if (colours.empty() || colours.back() != c) colours.push_back(c);
    });
    const vxtest::CallResult r = call(entry::kFatalErrorFlash, 40, true);
    EXPECT_TRUE(r.budgetExceeded);
    // The colour seen before each instruction: the start value, then red, blue, yellow, red, ...
    ASSERT_GE(colours.size(), 7u);
    const uint16_t cycle[] = {0x0F00, 0x000F, 0x0FF0};
    for (size_t i = 1; i < colours.size(); ++i) EXPECT_EQ(colours[i], cycle[(i - 1) % 3]) << i;
}

TEST_F(Loader, TheUncalledEntries) {
    fillRegisters();
    Sim68k::statusRegister |= Sim68k::kFlagN | Sim68k::kFlagZ | Sim68k::kFlagV | Sim68k::kFlagC;
    const Registers entryRegs = registers();
    call(entry::kEntry92DB8);
    EXPECT_EQ(registers(), entryRegs);
    EXPECT_EQ(Sim68k::statusRegister & 0xF, 0u);

    struct Case {
        uint32_t d2;
        uint8_t d0;
        uint32_t length, d2After, a0Moved;
    };
    // A length is taken in pieces of 0xFFFF. For 0x20000 with D0 zero, two pieces move A0 by 2 *
    // 0xFFFF and leave 2 in D2, and the full length is stored. A nonzero D0 stops after the first
    // piece, which leaves 0x20000 - 0xFFFF = 0x10001.
    const Case cases[] = {
        {5, 0, 5, 5, 0},
        {0x20000, 0, 0x20000, 2, 2 * 0xFFFF},
        {0x20000, 1, 0xFFFF, 0x10001, 0xFFFF},
    };
    for (const Case& c : cases) {
        fillRegisters();
        setReg(D(2), c.d2);
        // Only the low byte of D0 changes between the cases. The high part is never zero, so a
        // test of the whole register would give the wrong result for the first two.
        setReg(D(0), 0x12345600u | c.d0);
        pokeLong(at(kLoadedLength), 0x55);
        const Registers entryRegs2 = registers();
        call(entry::kEntry92DC8);
        EXPECT_EQ(peekLong(at(kLoadedLength)), c.length) << c.d2;
        EXPECT_EQ(D(2).getLong(), c.d2After) << c.d2;
        EXPECT_EQ(A(0).getLong(), entryRegs2.a[0] + c.a0Moved) << c.d2;
        EXPECT_EQ(D(1).getLong(), entryRegs2.d[1]);
    }
}

}  // namespace
}  // namespace loadingtest
