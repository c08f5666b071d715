// make_fuzz_seeds FOLDER: writes each fuzz target's seed corpus into FOLDER/<target>/, built with
// the same builders the tests make their fixtures with, so the fuzzers start from valid files.
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/options.h"
#include "audio/sound_bank.h"
#include "input/bindings.h"
#include "online/lobby_seal.h"
#include "online/lobby_wire.h"
#include "online/local_leaderboards.h"
#include "online/local_service.h"
#include "online/local_user_stats.h"
#include "online/packets.h"
#include "online/stat_definitions.h"
#include "online/steam_id.h"
#include "runtime/dispatch.h"
#include "runtime/snapshot.h"
#include "tests/audio/audio_fixtures.h"
#include "tests/fuzz/sealed_session.h"
#include "tests/game/rnc_packer.h"
#include "tools/fixtures/fixture_table.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Seeds by target, each a list of (file name, bytes).
std::map<std::string, std::map<std::string, Bytes>> seeds;

// A second seed under the same target and name replaces the first. Everything stays in memory
// until main writes the whole map out.
void add(const std::string& target, const std::string& name, Bytes bytes) {
    seeds[target][name] = std::move(bytes);
}

Bytes bytesOf(std::string_view s) { return {s.begin(), s.end()}; }

// A braced {0} among the parts is a vector of one zero byte, not an empty one, which is how the
// callers below put a selector byte in front of a file.
Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Shifting fixes the order as low byte first whatever the host's own order: 0x10000 becomes 00 00
// 01 00.
Bytes little32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
Bytes little16(uint16_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }

// A file that cannot be opened gives an empty vector and no error here; main refuses such a seed
// when nothing has been put in front of it.
Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Two glyphs, A (65) and V (86), with a kerning pair between them: A advances 9, and the -2 brings
// a following V to 7.
constexpr const char* kFontTable = R"(
[font fntTest.fnt fntTest_0.png]
info face=Test size=12
common lineHeight=16 base=12 scaleW=64 scaleH=32
char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=2 xadvance=9
char id=86 x=9 y=0 width=8 height=10 xoffset=0 yoffset=2 xadvance=9
kerning first=65 second=86 amount=-2
)";

void textSeeds() {
    fixtures::LocalisationTable table;
    table.languages = {u"en-GB", u"fr-FR"};
    table.keys = {u"GREETING", u"FAREWELL"};
    // One row for each language, in the order of the languages, and in it one text for each key:
    // "Bonjour" is GREETING in fr-FR. GREETING is also the key the localisation target looks up.
    table.texts = {{u"Hello there", u"Goodbye"}, {u"Bonjour", u"Au revoir"}};
    add("localisation", "two_languages", fixtures::localisationBin(table));
    // The longest tag, key and text have 5, 8 and 11 characters, so these widths still hold every
    // string of the table, with little to spare.
    table.tagLength = 6;
    table.keyLength = 10;
    table.textLength = 12;
    add("localisation", "narrow_fields", fixtures::localisationBin(table));

    add("subtitles", "three",
        fixtures::subtitlesBin(32, {{7, 3000, -1, -1, u"GREETING"}, {133, 1500, 10, 20, u"HINT"},
                                    {8, 0, -1, -1, u""}}));
    add("subtitles", "short_keys", fixtures::subtitlesBin(4, {{1, 100, 0, 0, u"ABCD"}}));

    // One table builds both the font description and its page, so the font seed and the first PNG
    // seed belong together.
    const fixtures::FileSet fonts = fixtures::buildFixtures(kFontTable);
    add("font", "test_font", fonts.at("fntTest.fnt"));
    add("png", "font_page", fonts.at("fntTest_0.png"));
    add("png", "one_pixel", fixtures::pngImage(1, 1, {0xFF0000FFu}));
    add("png", "four_by_three", fixtures::pngImage(4, 3, std::vector<uint32_t>(12, 0x80FF8040u)));
}

void settingsSeeds() {
    Options options;
    options.setDefaults();
    const auto image = options.fileImage();
    add("options", "defaults", Bytes(image.begin(), image.end()));
    options.languageIndex = 6;
    options.windowScale = 4;
    options.fullscreen = true;
    const auto changed = options.fileImage();
    add("options", "russian_fullscreen_x4", Bytes(changed.begin(), changed.end()));
    // A record cut off after 8 bytes, so the corpus also holds an input that ends early. The image
    // must have at least 8 bytes for this range to be valid.
    add("options", "header_only", Bytes(image.begin(), image.begin() + 8));

    const auto bindings = encodeBindings(defaultBindings());
    add("bindings", "defaults", Bytes(bindings.begin(), bindings.end()));
}

void snapshotSeeds() {
    // The image is zero except for the game's main entry at the chain offset. It must have its
    // full size before it is packed, as the offset is counted from its start.
    Bytes image(Sim68k::SnapshotImage::kSize, 0);
    const Bytes chain = little32(Sim68k::kGameMainEntry);
    std::copy(chain.begin(), chain.end(), image.begin() + Sim68k::SnapshotImage::kChainOffset);
    Bytes file(compressBound(static_cast<uLong>(image.size())));
    // The length goes into compress2 as the room available and comes back as the bytes used.
    // Without the resize below, the seed would carry the unused tail of the buffer.
    uLongf length = static_cast<uLongf>(file.size());
    compress2(file.data(), &length, image.data(), static_cast<uLong>(image.size()), Z_BEST_COMPRESSION);
    file.resize(length);
    add("snapshot", "game_main", file);
}

// Builds a PCM file with its two chunks in either order. Four bytes of mono 8-bit samples give a
// 24-byte format chunk and a 12-byte data chunk, so the RIFF size is 4 + 36 = 40. No padding byte
// is added after the samples, so their length must be even, as it is in both calls.
Bytes wav(uint16_t channels, uint16_t bits, uint32_t rate, const Bytes& samples, bool dataFirst) {
    // Bytes in one frame over all channels: 2 channels of 16 bits give 4, and at 22050 frames a
    // second a byte rate of 88200.
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    const Bytes format = concat({bytesOf("fmt "), little32(16), little16(1), little16(channels), little32(rate),
                                 little32(rate * align), little16(align), little16(bits)});
    const Bytes data = concat({bytesOf("data"), little32(static_cast<uint32_t>(samples.size())), samples});
    const Bytes chunks = dataFirst ? concat({data, format}) : concat({format, data});
    return concat({bytesOf("RIFF"), little32(static_cast<uint32_t>(4 + chunks.size())), bytesOf("WAVE"), chunks});
}

void soundSeeds() {
    add("wav", "mono8", wav(1, 8, 11025, {0x80, 0x90, 0x70, 0x80}, false));
    add("wav", "stereo16_data_first", wav(2, 16, 22050, Bytes(16, 0x11), true));

    // The last of the three header words, 2, has to agree with the number of records appended
    // below.
    Bytes bank = concat({little32(1), little32(0), little32(2)});
    for (const auto& [slot, name] : {std::pair{3, "hit"}, std::pair{9, "explosion_big"}}) {
        // A record holds the slot at byte 0, the name from byte 8 and the volume at byte 48. The
        // zero fill also ends the name, which is copied without its terminator and so must stay
        // shorter than the 40 bytes before the volume.
        Bytes record(kSoundBankEntrySize, 0);
        const Bytes s = little32(static_cast<uint32_t>(slot));
        std::copy(s.begin(), s.end(), record.begin());
        std::memcpy(record.data() + 8, name, std::strlen(name));
        const Bytes volume = little32(200);
        std::copy(volume.begin(), volume.end(), record.begin() + 48);
        bank.insert(bank.end(), record.begin(), record.end());
    }
    add("sound_bank", "two_entries", bank);

    audiotest::Channels mono(1), stereo(2);
    audiotest::appendTone(mono, 0.05, 22050, 440.0, 0.5f, {true});
    audiotest::appendTone(stereo, 0.05, 44100, 660.0, 0.5f, {true, false});
    // The rate given to the encoder must be the one the tone was made at, or its pitch and length
    // would change.
    add("ogg", "mono_tone", audiotest::encodeOgg(mono, 22050, 0.0f));
    add("ogg", "stereo_tone", audiotest::encodeOgg(stereo, 44100, 0.0f));
}

// A run of packets as the peer target reads them: the side, then length-prefixed packets.
Bytes packetRun(uint8_t side, const std::vector<Bytes>& packets) {
    Bytes out{side};
    for (const Bytes& p : packets) {
        // The length has 16 bits, so a packet must stay below 65536 bytes. A longer one would have
        // its length cut, and the target would read its tail as further packets.
        const Bytes length = little16(static_cast<uint16_t>(p.size()));
        out.insert(out.end(), length.begin(), length.end());
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

void onlineSeeds(const fs::path& scratch) {
    // The viewer's side: a palette, a whole frame and a difference frame, music, statistics.
    Bytes palettes(4 + online::kSegmentPaletteBytes, 0);
    palettes[0] = online::kSegmentPalettesPacket;
    palettes[1] = 1;
    // Bytes 4 to 7 stay zero; from byte 8 on the values climb by 7 and wrap at 256, so byte 8
    // holds 56 and byte 37 holds 3.
    for (size_t i = 8; i < palettes.size(); ++i) palettes[i] = static_cast<uint8_t>(i * 7);
    Bytes indices(320 * 200);
    // Each pixel takes its row's number, 0 to 199, which fits a byte and packs down to far less
    // than the 64000 bytes of the picture.
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i / 320);
    Bytes packed(compressBound(static_cast<uLong>(indices.size())));
    uLongf length = static_cast<uLongf>(packed.size());
    compress2(packed.data(), &length, indices.data(), static_cast<uLong>(indices.size()), Z_BEST_COMPRESSION);
    packed.resize(length);
    const Bytes whole = concat({{online::kFullFramePacket, 0, 0, 0}, little32(static_cast<uint32_t>(length)), packed});
    // The same packed picture serves both frames. In the run below the whole frame goes before the
    // difference, so that there is a picture for the difference to build on.
    const Bytes delta = concat({{online::kDeltaFramePacket, 2, 0xFE, 0}, little32(static_cast<uint32_t>(length)), packed});
    std::vector<Bytes> fixed;
    for (uint8_t type = 1; type <= online::kLastPacketType; ++type) {
        const size_t size = online::packetSize(type);
        // A size of 0 marks a type with no fixed size, for which no packet can be made from the
        // size alone.
        if (size == 0) continue;
        Bytes p(size, 0);
        p[0] = type;
        if (size > 12) p[12] = 2;  // a character number where the statistics take one
        fixed.push_back(p);
    }
    add("peer_packets", "viewer_picture", packetRun(0, {{online::kHelloReplyPacket}, palettes, whole, delta}));
    add("peer_packets", "viewer_fixed_sizes", packetRun(0, fixed));
    // The same packets go to both sides, so the direction check meets each type on the side that
    // takes it and on the side that does not.
    add("peer_packets", "host_fixed_sizes", packetRun(1, fixed));

    const uint64_t lobby = online::makeLobbyId(0x7F000001, 27015);
    // The leading space is the separator of the registry lines; the command line joins the id and
    // the same 32 hex digits with a hyphen instead.
    const std::string secret = " 00112233445566778899aabbccddeeff";
    add("lobby", "command_line",
        concat({{0}, bytesOf("+connect_lobby " + std::to_string(lobby) + "-00112233445566778899aabbccddeeff")}));
    // As arguments split at NUL bytes: an empty one first, as a wrapper script passes an unset variable.
    add("lobby", "arguments",
        concat({{0, 0}, bytesOf("+connect_lobby"), {0},
                bytesOf(std::to_string(lobby) + "-00112233445566778899aabbccddeeff")}));
    add("lobby", "registry",
        concat({{1}, bytesOf(std::to_string(lobby) + " 1" + secret + "\n" + std::to_string(lobby + 1) + " 99999999" +
                             secret + "\n")}));
    add("lobby", "registry_then_create", concat({{3}, bytesOf(std::to_string(lobby) + " 1" + secret + "\n")}));

    // Sealed frames as each side sends them: a data packet, a heartbeat, a leave; read by the other.
    for (const bool ownerReads : {true, false}) {
        online::SealedStream send;
        online::SealedStream receive;
        // The sender is keyed as the side opposite the reader. The target keys its own session
        // with the same helper, so the frames open there only if both calls arrive at the same
        // keys.
        fuzz::keyFuzzSession(!ownerReads, send, receive);
        Bytes stream{static_cast<uint8_t>(ownerReads ? 1 : 0)};
        for (const Bytes& plain : std::vector<Bytes>{{5, online::kRemoteInputPacket, 1, 2, 3}, {7}, {4}}) {
            // Sealing order must be stream order: the reader opens each frame with the next
            // counter, and after one that fails nothing opens.
            const std::vector<uint8_t> sealed = send.seal(plain.data(), plain.size());
            stream = concat({stream, little32(static_cast<uint32_t>(sealed.size())), sealed});
        }
        add("sealed_frames", ownerReads ? "to_owner" : "to_joiner", stream);
    }

    // A connection's first bytes at the lobby's door: this version's join, whole or cut after its
    // head, and an older version's; the first byte is how many came with the first read.
    {
        const Bytes join = online::joinFrame(lobby, online::newLobbySecret(), online::newJoinNonce());
        const Bytes first = concat({little32(static_cast<uint32_t>(join.size())), join});
        // The count is one byte, so the prefixed join must stay below 256 bytes, or the count
        // would wrap and the seed would no longer arrive in one read.
        add("lobby_join", "whole", concat({{static_cast<uint8_t>(first.size())}, first}));
        // Ten bytes are the 4 of the length and the 6 of the head, so the first read ends just
        // before the lobby id.
        add("lobby_join", "in_two_reads", concat({{10}, first}));
        Bytes older = join;
        // Byte 5 is the version, after the kind and the four letters. The resize then keeps the
        // head, the 8-byte lobby id and the nonce and drops the proof, and the length in front is
        // taken from the shortened join.
        older[5] = 4;
        older.resize(6 + 8 + online::kJoinNonceBytes);
        // The target takes the smaller of this count and the stream's size, so 255 stands for
        // everything at once.
        add("lobby_join", "older_version", concat({{255}, little32(static_cast<uint32_t>(older.size())), older}));
    }

    // Leaderboard, statistics and profile files as the services write them.
    const fs::path folder = scratch / "user";
    online::LocalLeaderboards boards(scratch);
    const uint64_t board = boards.find("Single player");
    const int32_t details[3] = {4, 5, 6};
    for (uint64_t user = 1; user <= 20; ++user) {
        // As 7919 shares no factor with 1000, the twenty scores all differ, and they do not arrive
        // sorted: user 1 gets 919, user 12 gets 28 and user 13 gets 947.
        boards.upload(board, online::kIndividualAccountBase + user, "player " + std::to_string(user),
                      static_cast<int32_t>((user * 7919) % 1000), details);
    }
    add("leaderboard", "twenty_rows", readFile(scratch / "leaderboard-single-player.txt"));

    const auto service = online::LocalOnlineService::open(folder);
    const fs::path profile = online::LocalOnlineService::profileFolderOf(folder);
    // The first byte is the target's choice of file: odd for profile.txt, even for stats.txt. The
    // service has to be opened before this read, as the scratch folder starts out empty.
    add("profile_stats", "profile", concat({{1}, readFile(profile / "profile.txt")}));
    online::LocalUserStats stats(profile);
    stats.load();
    stats.setStat(online::kStatTotalNames[0], 1234);
    stats.setStat(online::kStatTotalNames[online::kFinishedWithRanger], 1);
    stats.setAchievement(online::kAchievements[3].apiName);
    // The seed is read back from disk, so the changes must be stored before the next line.
    stats.store();
    add("profile_stats", "stats", concat({{0}, readFile(profile / "stats.txt")}));
}

void nameSeeds() {
    // The list varies letter case, both kinds of separator, a step above the folder and a colon,
    // since these are what name matching has to settle.
    const char* const names[] = {"Game.bin", "GAME.BIN", "sounds\\hit.wav", "Sounds/HIT.WAV", "../Game.bin",
                                 "Root/etc/hostname", "fntVerdana12.fnt", "a:b", "Sim68kSnapshot.bin"};
    int n = 0;
    for (const char* name : names) {
        add("data_folder_names", "name" + std::to_string(n++), concat({{0}, bytesOf(name)}));
    }
    add("data_folder_names", "against_the_top", concat({{1}, bytesOf("GAME.BIN")}));
}

void loadingSeeds() {
    // Sixty lines that differ only in a digit repeating every seven lines give the packers long
    // matches; the 300 mixed bytes after them give stretches with little to match.
    Bytes text;
    for (int i = 0; i < 60; ++i) {
        const std::string line = "the gate of level " + std::to_string(i % 7) + " opens\n";
        text.insert(text.end(), line.begin(), line.end());
    }
    for (int i = 0; i < 300; ++i) text.push_back(static_cast<uint8_t>((i * 37) ^ (i >> 3)));
    const Bytes method1 = rnctest::packMethod1(text);
    const Bytes method2 = rnctest::packMethod2(text);
    add("rnc", "method1", concat({{0}, method1}));
    add("rnc", "method2", concat({{0}, method2}));
    add("rnc", "method1_in_place", concat({{1}, method1}));
    add("rnc", "method2_in_place", concat({{1}, method2}));
    // The low two bits, 3, place the output below the stream and the rest is the distance: 3 | (16
    // << 2) is 67, which the target reads as 16 bytes below.
    add("rnc", "method2_just_below", concat({{3 | (16 << 2)}, method2}));

    // Ids of the data-name, sprite and level categories, loaded into a large room and then a
    // small one (the cached copy does not fit the second).
    const Bytes rooms = concat({little32(0x10000), little32(0x100)});
    // Each input is a 2-byte id, two 4-byte room sizes and then the file. The text is 60 lines of
    // 26 bytes and 300 more, 1860 in all, so it fits the room of 65536 but not the one of 256.
    add("load_by_id", "packed_data_file", concat({little16(0x501), rooms, method1}));
    add("load_by_id", "plain_sprite_bank", concat({little16(0x101), rooms, text}));
    add("load_by_id", "packed_level", concat({little16(0x302), rooms, method2}));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path out(argv[1]);
    // The process id keeps two runs at the same time apart. Clearing the folder first matters
    // because ids are reused, and files left by an earlier run would end up in the seeds.
    const fs::path scratch = fs::temp_directory_path() / ("vx-fuzz-seeds-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    textSeeds();
    settingsSeeds();
    snapshotSeeds();
    soundSeeds();
    onlineSeeds(scratch);
    nameSeeds();
    loadingSeeds();
    // The image check reads words at fixed offsets far into the file: a short image and one that
    // reaches past every list.
    add("game_image", "short", Bytes(64, 0));
    add("game_image", "zeros", Bytes(0x90000, 0));
    // The seeds already hold copies of the bytes they need, so the scratch files can go before
    // anything is written out.
    fs::remove_all(scratch);

    for (const auto& [target, files] : seeds) {
        const fs::path folder = out / target;
        // The target's folder is replaced as a whole: seeds that are no longer built disappear,
        // and so does anything else put there, such as inputs a fuzzer added.
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const auto& [name, bytes] : files) {
            // An empty seed means a builder or a file read gave nothing. The run stops here, with
            // the targets earlier in the map already written.
            if (bytes.empty()) {
                std::fprintf(stderr, "make_fuzz_seeds: seed %s/%s came out empty\n", target.c_str(), name.c_str());
                return 1;
            }
            std::ofstream file(folder / name, std::ios::binary);
            file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!file) {
                std::fprintf(stderr, "make_fuzz_seeds: cannot write %s\n", (folder / name).c_str());
                return 1;
            }
        }
    }
    return 0;
}
