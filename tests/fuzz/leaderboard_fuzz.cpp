// Leaderboard files: the board read for both downloads, and the read, change and write of an
// upload.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "online/local_leaderboards.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path folder = fuzz::scratchFolder();
    online::LocalLeaderboards boards(folder);
    const uint64_t handle = boards.find("Single player");
    fuzz::writeFile(folder / "leaderboard-single-player.txt", {data, size});
    std::vector<online::LeaderboardEntry> entries;
    int32_t count = 0;
    constexpr uint64_t kUser = 0x0110000100000005ull;
    (void)boards.download(handle, online::LeaderboardRange::Global, 1, 10, 0, entries, count);
    (void)boards.download(handle, online::LeaderboardRange::GlobalAroundUser, -2, 2, kUser, entries, count);
    const int32_t details[3] = {1, 2, 3};
    if (boards.upload(handle, kUser, "fuzz", 1000, details)) {
        // What was written reads back.
        (void)boards.download(handle, online::LeaderboardRange::Global, 1, 100000, 0, entries, count);
    }
    return 0;
}
