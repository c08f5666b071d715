// Loading a data file by id: the name built from the id, the host's load service reading the
// file, the file cache and the unpacking of packed files, and the retry cycle. Every name the
// game asks for is served the same bytes. The input is the id (word), two rooms (longs) for two
// loads of the same id, then the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/loading/loading_vars.h"
#include "platform/file_loader.h"
#include "runtime/dispatch.h"
#include "runtime/machine.h"
#include "services/host_services.h"
#include "services/load_file.h"
#include "tests/fuzz/fuzz_machine.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using namespace game::loading;

constexpr uint32_t kDest = 0x300000;
constexpr uint32_t kCacheMemory = 0x80000 + 0x130000;

// Every data file has the input's bytes.
class OneFileLoader final : public IFileLoader {
public:
    std::vector<uint8_t> file;
    bool readDataFile(const std::string&, std::vector<uint8_t>& data) override {
        data = file;
        return true;
    }
    bool writeDataFile(const std::string&, const std::vector<uint8_t>&) override { return false; }
    bool dataFileExists(const std::string&) override { return true; }
    bool readUserFile(const std::string&, std::vector<uint8_t>&) override { return false; }
    bool writeUserFile(const std::string&, const std::vector<uint8_t>&) override { return false; }
    bool userFileExists(const std::string&) override { return false; }
};

OneFileLoader files;
int hostLoads = 0;
int retries = 0;
int hostLoadsAtRetry = -1;

uint32_t at(int32_t offset) { return kVariables + static_cast<uint32_t>(offset); }

void pokeString(uint32_t address, const std::string& s) { Sim68k::copyToMemory(address, s.c_str(), s.size() + 1); }

void pokeNames(uint32_t address, const std::vector<std::string>& names) {
    for (const std::string& n : names) {
        pokeString(address, n);
        address += static_cast<uint32_t>(n.size()) + 1;
    }
    Sim68k::writeByte(address, 0xFF);
}

// Host loads of anything but the retry screen's check files.
void loadFile(uint32_t entry) {
    const auto name = services::gameFileName(static_cast<uint32_t>(Sim68k::A(0).value));
    if (!name || name->rfind("CHECK", 0) != 0) ++hostLoads;
    services::svcLoadFile(entry);
}

void noOp(uint32_t) {}

// The game's fatal error flashes the screen until the game thread is stopped: stopped here.
void stopGame(uint32_t) { Sim68k::runState = Sim68k::Stopping; }

// The retry screen: the cycle after it must ask the host again, or it could never end; the
// third one ends the load as a user giving up would.
void retryScreen(uint32_t) {
    if (hostLoads == hostLoadsAtRetry) {
        std::fprintf(stderr, "the load retries without asking the host for the file again\n");
        std::abort();
    }
    hostLoadsAtRetry = hostLoads;
    if (++retries >= 3) Sim68k::runState = Sim68k::Stopping;
}

void prepare() {
    static const bool ready = [] {
        fuzz::prepareGameMachine();
        setFileLoader(&files);
        const uint32_t base = services::kHostServiceTable;
        Sim68k::setHostRoutine(base + 4 * kSvcLoadFile, &loadFile, "load file");
        Sim68k::setHostRoutine(base + 4 * kSvcNoOp22, &noOp, "no-op");
        Sim68k::replaceRoutine(entry::kShowLoadingScreen, &noOp);
        Sim68k::replaceRoutine(entry::kShowLoadRetryScreen, &retryScreen);
        Sim68k::replaceRoutine(entry::kFatalErrorFlash, &stopGame);
        return true;
    }();
    (void)ready;
    for (uint32_t slot = 0; slot < 60; ++slot) {
        Sim68k::writeLong(services::kHostServiceTable + 4 * slot, services::kHostServiceTable + 4 * slot);
    }
    uint32_t p = kSpriteNameTable;
    for (const std::string name : {"sprite0.bin", "sp1.bin"}) {
        for (uint32_t i = 0; i < 8; ++i) Sim68k::writeByte(p + i, 0x11);
        pokeString(p + 8, name);
        p += 8 + static_cast<uint32_t>(name.size()) + 1;
        p += p & 1;
    }
    for (uint32_t i = 0; i < 8; ++i) Sim68k::writeByte(p + i, 0x11);
    Sim68k::writeByte(p + 8, 0xFF);
    pokeNames(kDataNameTable, {"intro.pic", "shop.pic"});
    pokeNames(kSoundNameTable, {"bank0.snd"});
    pokeString(kTileSetTemplate, "set?.bin");
    pokeString(kSubTemplate8, "chapter?.bin");
    pokeString(kLevelTemplate, "?level.bin");
    pokeString(kSubTemplate4, "?misc.bin");
    pokeString(kDemoFileName, "demos.bin");
    pokeString(kDrivePath, "DF0:");
    pokeString(kCheckFileName2, "check2");
    pokeString(kCheckFileName, "check");
    Sim68k::writeByte(kRequestedDiskDigit, '1');
    Sim68k::writeLong(kMemoryTop, 0x1FD800);
    Sim68k::writeLong(at(kFileCacheFreePtr), kCacheMemory);
    Sim68k::writeWord(at(kFileCache), 0xFFFF);
    Sim68k::writeWord(at(kFileCacheEnabled), 1);
    Sim68k::writeLong(at(kLoaderWorkBuffer), 0x140000);
    Sim68k::writeLong(at(kFileLoadBuffer), 0x160000);
    Sim68k::writeLong(at(kPackedArchivePtr), kVariables + 0x2079A);
    hostLoads = 0;
    retries = 0;
    hostLoadsAtRetry = -1;
}

void loadById(uint16_t id, uint32_t room) {
    Sim68k::D(0).value = static_cast<int32_t>(id);
    Sim68k::A(0).value = static_cast<int32_t>(kDest);
    Sim68k::D(1).value = static_cast<int32_t>(room);
    Sim68k::A(5).value = static_cast<int32_t>(kVariables);
    fuzz::callRoutine(entry::kLoadFileById, 50'000'000);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputSplitter in(data, size);
    const uint16_t id = in.word();
    const uint32_t room1 = in.longWord() & 0xFFFFF;
    const uint32_t room2 = in.longWord() & 0xFFFFF;
    if (in.rest().size() > 0x10000) return 0;
    files.file.assign(in.rest().begin(), in.rest().end());
    prepare();
    loadById(id, room1);
    retries = 0;
    hostLoadsAtRetry = -1;
    loadById(id, room2);
    return 0;
}
