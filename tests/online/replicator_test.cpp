#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <random>

#include "online/audio_replicator.h"
#include "online/display_replicator.h"
#include "online/local_user_stats.h"
#include "online/packets.h"
#include "online/stats_manager.h"
#include "online/steam_achievements.h"
#include "tests/online/online_fixture.h"

namespace {

using namespace onlinetest;
using Frame = std::vector<uint8_t>;

std::vector<uint32_t> palette(uint32_t seed) {
    std::vector<uint32_t> p(256);
    for (uint32_t i = 0; i < 256; ++i) p[i] = 0xFF000000u | (seed * 0x010203u + i * 0x00010101u);
    return p;
}

// Converts one frame on the host: the index frame and its bands of (first line, palette).
void convertPicture(DisplayReplicator& sender, const Frame& indices,
                    const std::vector<std::pair<int, uint32_t>>& bands = {{0, 1}}) {
    sender.beginFrame();
    std::memcpy(sender.currentIndexFrame(), indices.data(), indices.size());
    for (size_t i = 0; i < bands.size(); ++i) {
        const int end = i + 1 < bands.size() ? bands[i + 1].first : 200;
        const auto colours = palette(bands[i].second);
        sender.recordSegmentPalette(bands[i].first, end, colours.data(), 256);
    }
    sender.sendSegmentPalettes();
    sender.sendFrame();
}

// A host and a viewer with their picture replicators, and a recorder of what the viewer receives.
class Picture : public ConnectedPair {
protected:
    void SetUp() override {
        ConnectedPair::SetUp();
        if (HasFatalFailure()) return;
        sender_ = std::make_unique<DisplayReplicator>(host_->p2p.get());
        receiver_ = std::make_unique<DisplayReplicator>(viewer_->p2p.get());
        sender_->init(320, 200);
        receiver_->init(320, 200);
        sender_->setRole(DisplayReplicator::kSending);
        receiver_->setRole(DisplayReplicator::kReceiving);
        viewer_->p2p->addListener(&heard_);
        sender_->takeScrollDelta = [](int32_t& dx, int32_t& dy) {
            dx = scrollX;
            dy = scrollY;
            scrollX = scrollY = 0;
        };
    }
    void TearDown() override {
        if (viewer_) viewer_->p2p->removeListener(&heard_);
        sender_.reset();
        receiver_.reset();
        ConnectedPair::TearDown();
    }

    void sendPicture(const Frame& indices, const std::vector<std::pair<int, uint32_t>>& bands = {{0, 1}}) {
        convertPicture(*sender_, indices, bands);
    }
    // Waits until the viewer has received `count` packets in all.
    bool received(size_t count) { return pumpUntil(machines(), [&] { return heard_.packets.size() >= count; }); }
    std::vector<uint8_t> types() const {
        std::vector<uint8_t> t;
        for (const auto& p : heard_.packets) t.push_back(p[0]);
        return t;
    }

    static inline int32_t scrollX = 0;
    static inline int32_t scrollY = 0;
    std::unique_ptr<DisplayReplicator> sender_;
    std::unique_ptr<DisplayReplicator> receiver_;
    RecordingListener heard_;
};

Frame noise(uint32_t seed) {
    std::mt19937 random(seed);
    Frame f(kFrameBytes);
    for (auto& b : f) b = static_cast<uint8_t>(random());
    return f;
}

Frame stripes(int offset) {
    Frame f(kFrameBytes);
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) f[static_cast<size_t>(y * kFrameWidth + x)] = static_cast<uint8_t>((x + y * 3 + offset) / 4);
    }
    return f;
}

TEST_F(Picture, FramesArriveAsTheSmallerOfWholeAndDifferenceAndAnUnchangedScreenSendsNothing) {
    const Frame first = stripes(0);
    sendPicture(first);
    ASSERT_TRUE(received(2));
    EXPECT_EQ(types(), (std::vector<uint8_t>{3, 4})) << "palettes, then the frame (no smaller as a difference)";
    EXPECT_EQ(receiver_->indexFrame(1 - receiver_->currentFrame()), first);

    sendPicture(first);  // the same screen, same palettes, no scroll
    pumpFor(machines(), 0.2);
    EXPECT_EQ(heard_.packets.size(), 2u);
    EXPECT_EQ(sender_->currentFrame(), 0) << "the frame index switched all the same";

    // The viewer stays in step: the next change is rebuilt against the right previous frame.
    const Frame second = stripes(5);
    sendPicture(second);
    ASSERT_TRUE(received(3));
    EXPECT_EQ(receiver_->indexFrame(1 - receiver_->currentFrame()), second);
}

TEST_F(Picture, ANoiseFrameGoesOutWholeWithinThePacketLimit) {
    const Frame frame = noise(1);
    sendPicture(frame);
    ASSERT_TRUE(received(2));
    const auto& packet = heard_.packets[1];
    EXPECT_EQ(packet[0], online::kFullFramePacket);
    EXPECT_GT(packet.size(), static_cast<size_t>(kFrameBytes)) << "noise does not compress";
    EXPECT_LE(packet.size(), online::kMaxPeerPacket);
    EXPECT_EQ(receiver_->indexFrame(1 - receiver_->currentFrame()), frame);
}

TEST_F(Picture, ScrolledFramesCostOnlyTheUncoveredStrip) {
    Frame before = noise(2);
    sendPicture(before);
    ASSERT_TRUE(received(2));
    // The playfield moves 3 right and 2 down: each pixel is the one 3 columns right and 2 rows down
    // of the frame before; the panel stays.
    Frame after = before;
    for (int y = 0; y < kScrollRows; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            const int sx = x + 3;
            const int sy = y + 2;
            after[static_cast<size_t>(y * kFrameWidth + x)] =
                sx < kFrameWidth && sy < kScrollRows ? before[static_cast<size_t>(sy * kFrameWidth + sx)] : static_cast<uint8_t>(x ^ y);
        }
    }
    scrollX = 3;
    scrollY = 2;
    sendPicture(after);
    ASSERT_TRUE(received(3));
    const auto& packet = heard_.packets[2];
    ASSERT_EQ(packet[0], online::kDeltaFramePacket);
    EXPECT_EQ(static_cast<int8_t>(packet[1]), -3);
    EXPECT_EQ(static_cast<int8_t>(packet[2]), 2);
    EXPECT_LT(packet.size(), 6000u) << "the strip, not the frame";
    EXPECT_EQ(receiver_->indexFrame(1 - receiver_->currentFrame()), after);
}

// A camera over a level wider and taller than the playfield, steps of every size the stream
// knows (none, small, the largest it shifts, and larger ones it takes as none), a sprite that
// moves and a panel counter that changes: every frame the viewer rebuilds, difference after
// difference, is the host's, so an error would carry on to every later frame.
TEST_F(Picture, ALongRunOfDifferencesRebuildsEveryFrameWithoutDrift) {
    constexpr int kLevelWidth = 640;
    constexpr int kLevelHeight = 400;
    const Frame level = [] {
        Frame l = noise(9);
        l.resize(static_cast<size_t>(kLevelWidth) * kLevelHeight);
        std::mt19937 random(10);
        for (auto& b : l) b = static_cast<uint8_t>(random() % 16 * 16);  // runs that compress
        return l;
    }();
    struct Step {
        int dx, dy;
    };
    const Step steps[] = {{0, 0}, {1, 0}, {0, 1}, {-1, -1}, {7, -3}, {20, 20}, {-20, -20}, {21, 0}, {0, -25}, {3, 28}};
    int cameraX = 100;
    int cameraY = 100;
    size_t deltas = 0;
    for (int frameNumber = 0; frameNumber < 60; ++frameNumber) {
        const Step step = steps[static_cast<size_t>(frameNumber) % std::size(steps)];
        cameraX += step.dx;
        cameraY += step.dy;
        Frame frame(kFrameBytes);
        for (int y = 0; y < kFrameHeight; ++y) {
            for (int x = 0; x < kFrameWidth; ++x) {
                const size_t at = static_cast<size_t>(y * kFrameWidth + x);
                frame[at] = y < kScrollRows ? level[static_cast<size_t>((cameraY + y) * kLevelWidth + cameraX + x)]
                                            : static_cast<uint8_t>(x / 8 == frameNumber % 40 ? 200 : 1);
            }
        }
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) frame[static_cast<size_t>((60 + frameNumber + y) * kFrameWidth + 5 * frameNumber + x)] = 255;
        }
        scrollX = step.dx;
        scrollY = step.dy;
        const size_t before = heard_.packets.size();
        sendPicture(frame);
        ASSERT_TRUE(pumpUntil(machines(), [&] {
            return heard_.packets.size() > before && heard_.packets.back()[0] != online::kSegmentPalettesPacket;
        })) << "frame " << frameNumber;
        deltas += heard_.packets.back()[0] == online::kDeltaFramePacket;
        ASSERT_EQ(receiver_->indexFrame(1 - receiver_->currentFrame()), frame) << "frame " << frameNumber;
    }
    EXPECT_GT(deltas, 30u) << "most frames go as differences";
}

// The viewer's front end takes its role a few ticks after the handshake, and a busy viewer can
// find the host's first frames already waiting by then: the host sends its first frame whole
// and differences after it, so those frames must survive the role. What an earlier session left
// in the viewer's frames must not: the host's hello reply starts the stream from zero on both.
TEST(PictureStream, TheViewerRebuildsFromTheHostsFirstFrameWhenItTakesItsRoleLate) {
    const fs::path folder = freshFolder("stream");
    {
        Machine host(folder, folder / "lobbies.txt", "host");
        Machine viewer(folder, folder / "lobbies.txt", "viewer");
        const std::vector<Machine*> both{&host, &viewer};
        DisplayReplicator sender(host.p2p.get());
        DisplayReplicator receiver(viewer.p2p.get());
        sender.init(320, 200);
        receiver.init(320, 200);
        RecordingListener heard;
        viewer.p2p->addListener(&heard);

        // An earlier session's last frame, whole.
        const Frame earlier = noise(21);
        std::vector<uint8_t> whole(online::kFramePacketHeader + compressBound(kFrameBytes));
        uLongf length = compressBound(kFrameBytes);
        ASSERT_EQ(compress(whole.data() + online::kFramePacketHeader, &length, earlier.data(), kFrameBytes), Z_OK);
        whole.resize(online::kFramePacketHeader + length);
        whole[0] = online::kFullFramePacket;
        online::writeInt32(whole.data() + 4, static_cast<int32_t>(length));
        receiver.onPacket(whole.data(), static_cast<int>(whole.size()));
        ASSERT_EQ(receiver.indexFrame(1 - receiver.currentFrame()), earlier);

        connectPair(host, viewer);
        if (::testing::Test::HasFatalFailure()) return;
        const Frame zero(kFrameBytes);
        EXPECT_EQ(receiver.indexFrame(0), zero);
        EXPECT_EQ(receiver.indexFrame(1), zero);
        const size_t handshake = heard.packets.size();

        sender.setRole(DisplayReplicator::kSending);
        const Frame first = stripes(0);
        convertPicture(sender, first);
        ASSERT_TRUE(pumpUntil(both, [&] { return heard.packets.size() >= handshake + 2; }));
        ASSERT_EQ(heard.packets.back()[0], online::kFullFramePacket);

        receiver.setRole(DisplayReplicator::kReceiving);
        const Frame second = stripes(5);
        convertPicture(sender, second, {{0, 3}});
        ASSERT_TRUE(pumpUntil(both, [&] { return heard.packets.size() >= handshake + 4; }));
        ASSERT_EQ(heard.packets.back()[0], online::kDeltaFramePacket);
        EXPECT_EQ(receiver.indexFrame(1 - receiver.currentFrame()), second);
        std::vector<uint32_t> pixels(kFrameBytes);
        receiver.renderReceivedFrame(pixels.data());
        EXPECT_EQ(pixels[(100 * 320) + 37], palette(3)[second[(100 * 320) + 37]]);

        viewer.p2p->removeListener(&heard);
    }
    fs::remove_all(folder);
}

// One host, two games in a row with two viewers, as the program plays them: each viewer's
// session begins when the host takes its role. The second viewer has received nothing of the
// first session, so it must get the host's palettes and a whole frame, even when both equal
// what the host last sent; without palettes it would paint nothing at all.
TEST(PictureStream, EveryNewViewerGetsThePalettesAndAWholeFrame) {
    const fs::path folder = freshFolder("viewers");
    {
        Machine host(folder, folder / "lobbies.txt", "host");
        DisplayReplicator sender(host.p2p.get());
        sender.init(320, 200);
        const Frame shown = stripes(3);
        const Frame blank(kFrameBytes, 0);
        struct Game {
            const char* what;
            Frame first;  // the host's first picture of the game, through palette 4
        };
        const Game games[] = {
            {"the first viewer", shown},
            {"a second viewer, the same picture as the last one sent", shown},
            {"a third viewer, a picture of colour 0 only", blank},
        };
        for (const Game& game : games) {
            SCOPED_TRACE(game.what);
            Machine viewer(folder, folder / "lobbies.txt", "viewer");
            const std::vector<Machine*> both{&host, &viewer};
            DisplayReplicator receiver(viewer.p2p.get());
            receiver.init(320, 200);
            RecordingListener heard;
            viewer.p2p->addListener(&heard);
            connectPair(host, viewer);
            if (::testing::Test::HasFatalFailure()) return;
            receiver.setRole(DisplayReplicator::kReceiving);
            const size_t handshake = heard.packets.size();

            sender.setRole(DisplayReplicator::kSending);
            convertPicture(sender, game.first, {{0, 4}});
            ASSERT_TRUE(pumpUntil(both, [&] { return heard.packets.size() >= handshake + 2; }));
            EXPECT_EQ(heard.packets[handshake][0], online::kSegmentPalettesPacket);
            EXPECT_EQ(heard.packets[handshake + 1][0], online::kFullFramePacket);
            std::vector<uint32_t> pixels(kFrameBytes, 0x12345678);
            receiver.renderReceivedFrame(pixels.data());
            for (size_t at : {size_t{0}, size_t{100 * 320 + 37}, size_t{kFrameBytes - 1}}) {
                EXPECT_EQ(pixels[at], palette(4)[game.first[at]]) << "pixel " << at;
            }

            // The game ends as the program ends it: the role first, then the session and lobby.
            sender.setRole(DisplayReplicator::kNone);
            host.p2p->closeSession();
            host.lobbies->leaveLobby();
            viewer.lobbies->leaveLobby();
            viewer.p2p->removeListener(&heard);
        }
    }
    fs::remove_all(folder);
}

TEST(DeltaFrames, TheShiftRuleAndItsInverse) {
    const Frame previous = noise(3);
    const Frame current = noise(4);
    struct Case {
        int h, v;
    };
    for (const Case c : {Case{-3, 2}, Case{0, 0}, Case{20, -20}, Case{7, 0}}) {
        Frame d(kFrameBytes), back(kFrameBytes);
        DisplayReplicator::encodeDeltaFrame(current.data(), previous.data(), c.h, c.v, d.data());
        DisplayReplicator::decodeDeltaFrame(d.data(), previous.data(), c.h, c.v, back.data());
        EXPECT_EQ(back, current) << c.h << "," << c.v;
    }
    // h = -3, v = 2: compared with the pixel 3 right and 2 down; the right 3 columns and the bottom
    // 2 rows of the playfield go as they are; the panel is compared in place.
    Frame d(kFrameBytes);
    DisplayReplicator::encodeDeltaFrame(current.data(), previous.data(), -3, 2, d.data());
    auto at = [](int x, int y) { return static_cast<size_t>(y * kFrameWidth + x); };
    EXPECT_EQ(d[at(10, 10)], static_cast<uint8_t>(current[at(10, 10)] - previous[at(13, 12)]));
    EXPECT_EQ(d[at(317, 10)], current[at(317, 10)]);
    EXPECT_EQ(d[at(316, 10)], static_cast<uint8_t>(current[at(316, 10)] - previous[at(319, 12)]));
    EXPECT_EQ(d[at(10, 173)], current[at(10, 173)]);
    EXPECT_EQ(d[at(10, 180)], static_cast<uint8_t>(current[at(10, 180)] - previous[at(10, 180)]));
}

TEST_F(Picture, AScrollStepAbove20IsTakenAsNone) {
    sendPicture(noise(5));
    ASSERT_TRUE(received(2));
    for (int step : {21, -21}) {
        scrollX = step;
        scrollY = step;
        const Frame next = noise(static_cast<uint32_t>(6 + step + 40));
        sendPicture(next);
        ASSERT_TRUE(received(heard_.packets.size() + 1));
        const auto& packet = heard_.packets.back();
        EXPECT_EQ(packet[1], 0);
        EXPECT_EQ(packet[2], 0);
        EXPECT_EQ(receiver_->indexFrame(1 - receiver_->currentFrame()), next);
    }
}

TEST_F(Picture, BandPalettesGoOnceEachFromTheirFirstLine) {
    // Bands A, B, A at lines 0, 100, 150: two records; the viewer paints lines 100-199 with B.
    Frame frame(kFrameBytes, 7);
    sendPicture(frame, {{0, 10}, {100, 20}, {150, 10}});
    ASSERT_TRUE(received(2));
    EXPECT_EQ(heard_.packets[0].size(), 4 + 2 * 1032u);
    EXPECT_EQ(receiver_->receivedPaletteCount(), 2);
    std::vector<uint32_t> pixels(kFrameBytes, 0);
    receiver_->renderReceivedFrame(pixels.data());
    EXPECT_EQ(pixels[50 * 320], palette(10)[7]);
    EXPECT_EQ(pixels[120 * 320], palette(20)[7]);
    EXPECT_EQ(pixels[199 * 320 + 319], palette(20)[7]);

    // Unchanged palettes are not sent again; a lone band from line 20 is sent from line 0.
    sendPicture(stripes(1), {{0, 10}, {100, 20}, {150, 10}});
    ASSERT_TRUE(received(3));
    ASSERT_FALSE(types().empty());
    EXPECT_NE(types().back(), online::kSegmentPalettesPacket);
    pumpFor(machines(), 0.1);
    EXPECT_EQ(heard_.packets.size(), 3u);
    sendPicture(stripes(2), {{20, 30}});
    ASSERT_TRUE(received(5));
    const auto& palettes = heard_.packets[3];
    ASSERT_EQ(palettes[0], online::kSegmentPalettesPacket);
    EXPECT_EQ(palettes[1], 1);
    EXPECT_EQ(palettes[4 + 4], 0) << "firstLine";
}

TEST_F(Picture, ABandOfOneLineKeepsItsOwnPalette) {
    // The converter paints a band whose start and end line are equal; the viewer must paint that
    // line with the band's palette, not with the next band's. A band that ends above the picture
    // or before it starts paints nothing and sends nothing.
    Frame frame(kFrameBytes, 7);
    sender_->beginFrame();
    std::memcpy(sender_->currentIndexFrame(), frame.data(), frame.size());
    const auto top = palette(40);
    const auto rest = palette(50);
    const auto unused = palette(60);
    sender_->recordSegmentPalette(-3, -1, unused.data(), 256);
    sender_->recordSegmentPalette(0, 0, top.data(), 256);
    sender_->recordSegmentPalette(4, 3, unused.data(), 256);
    sender_->recordSegmentPalette(1, 199, rest.data(), 256);
    sender_->sendSegmentPalettes();
    sender_->sendFrame();
    ASSERT_TRUE(received(2));
    EXPECT_EQ(receiver_->receivedPaletteCount(), 2);
    std::vector<uint32_t> pixels(kFrameBytes, 0);
    receiver_->renderReceivedFrame(pixels.data());
    EXPECT_EQ(pixels[0], top[7]);
    EXPECT_EQ(pixels[319], top[7]);
    EXPECT_EQ(pixels[320], rest[7]);
    EXPECT_EQ(pixels[199 * 320], rest[7]);
}

TEST_F(Picture, WithoutPalettesNothingIsPainted) {
    sendPicture(stripes(0));
    ASSERT_TRUE(received(2));
    const uint8_t none[4] = {online::kSegmentPalettesPacket, 0, 0, 0};
    receiver_->onPacket(none, 4);
    std::vector<uint32_t> pixels(kFrameBytes, 0x12345678);
    receiver_->renderReceivedFrame(pixels.data());
    EXPECT_EQ(pixels, std::vector<uint32_t>(kFrameBytes, 0x12345678));
    // Nor on the sending machine, nor before any role.
    sender_->renderReceivedFrame(pixels.data());
    EXPECT_EQ(pixels[0], 0x12345678u);
}

// ---- Music --------------------------------------------------------------------------------------

TEST(MusicPackets, ThePlayPacketIsLaidOutByteForByte) {
    uint8_t p[kMusicPlayPacketBytes];
    ASSERT_TRUE(AudioReplicator::makeMusicPlayPacket("LEV2_03.ogg", 0, 3.84, 6.4, -1.0, p));
    EXPECT_EQ(p[0], 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p + 1)), "LEV2_03.ogg");
    EXPECT_EQ(p[1 + 11], 0) << "NUL-terminated";
    EXPECT_EQ(p[65], 0);
    double d[3];
    std::memcpy(d, p + 72, sizeof d);
    EXPECT_EQ(d[0], 3.84);
    EXPECT_EQ(d[1], 6.4);
    EXPECT_EQ(d[2], -1.0);
    const uint8_t expected384[8] = {0xB8, 0x1E, 0x85, 0xEB, 0x51, 0xB8, 0x0E, 0x40};  // 3.84, little-endian
    EXPECT_EQ(std::memcmp(p + 72, expected384, 8), 0);

    for (const std::string& bad : {std::string(64, 'a'), std::string("../x.ogg"), std::string(""),
                                   std::string("a b.ogg"), std::string(".hidden")}) {
        EXPECT_FALSE(AudioReplicator::makeMusicPlayPacket(bad, 0, 0, 0, 0, p)) << bad;
    }
    EXPECT_TRUE(AudioReplicator::makeMusicPlayPacket(std::string(63, 'a'), 0, 0, 0, 0, p));
}

using Music = ConnectedPair;

TEST_F(Music, TheViewerTakesTheHostsCommandsOnlyInItsRole) {
    AudioReplicator sender(host_->p2p.get());
    AudioReplicator receiver(viewer_->p2p.get());
    RecordingListener heard;
    viewer_->p2p->addListener(&heard);
    int routine = -1;
    static int* routineSeen = nullptr;
    routineSeen = &routine;
    receiver.setPendingMusicRoutine = [](int index) { *routineSeen = index; };

    EXPECT_FALSE(sender.sendPlayMusic("title.ogg", 1, 0, -1, -1)) << "role 0 sends nothing";
    sender.setRole(AudioReplicator::kSending);
    EXPECT_EQ(sender.lastVolumeSent, 255);
    sender.sendMusicVolume(0);   // the first is always sent, even 0
    sender.sendMusicVolume(0);   // the same again is not
    sender.sendMusicVolume(40);
    sender.sendSample(9);
    sender.sendMusicRoutine(7, 0x0203);
    sender.sendMusicRoutine(2, 0x0004);
    ASSERT_TRUE(pumpUntil(machines(), [&] { return heard.packets.size() == 5; }));
    EXPECT_EQ(heard.packets[0], (std::vector<uint8_t>{10, 0}));
    EXPECT_EQ(heard.packets[1], (std::vector<uint8_t>{10, 40}));

    // Role 0: ignored. Role 1: applied.
    for (const auto& p : heard.packets) receiver.onPacket(p.data(), static_cast<int>(p.size()));
    EXPECT_EQ(receiver.pendingVolume, -1);
    EXPECT_EQ(receiver.pendingSample, 0);
    receiver.setRole(AudioReplicator::kReceiving);
    receiver.onPacket(heard.packets[1].data(), 2);
    EXPECT_EQ(receiver.pendingVolume, 40);
    receiver.onPacket(heard.packets[2].data(), 2);
    EXPECT_EQ(receiver.pendingSample, 9);
    receiver.onPacket(heard.packets[3].data(), 4);
    EXPECT_EQ(receiver.pendingMusicWorld, 0x0203);
    EXPECT_EQ(routine, -1) << "index 7 starts no routine";
    receiver.onPacket(heard.packets[4].data(), 4);
    EXPECT_EQ(receiver.pendingMusicWorld, 4);
    EXPECT_EQ(routine, 2);
    viewer_->p2p->removeListener(&heard);
}

// ---- Malformed packets from a test peer -----------------------------------------------------

bool alwaysNetworked() { return true; }

struct Malformed {
    std::string what;
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> packetOf(uint8_t type, size_t size) {
    std::vector<uint8_t> p(size, 1);
    p[0] = type;
    return p;
}

// Every type: one byte short (where there is a byte to spare), one byte long, and the counts
// and lengths of the variable packets that do not fit.
std::vector<Malformed> malformedPackets() {
    std::vector<Malformed> list;
    for (int type = 1; type <= online::kLastPacketType; ++type) {
        const size_t size = online::packetSize(static_cast<uint8_t>(type));
        if (size == 0) continue;
        if (size > 1) list.push_back({"short " + std::to_string(type), packetOf(static_cast<uint8_t>(type), size - 1)});
        list.push_back({"long " + std::to_string(type), packetOf(static_cast<uint8_t>(type), size + 1)});
    }
    for (uint8_t type : {uint8_t{0}, uint8_t{26}, uint8_t{255}}) list.push_back({"unknown type", packetOf(type, 8)});
    auto palettes = [](uint8_t count, size_t records) {
        std::vector<uint8_t> p(4 + 1032 * records, 0);
        p[0] = 3;
        p[1] = count;
        return p;
    };
    list.push_back({"33 palettes", palettes(33, 33)});
    list.push_back({"count above the records", palettes(2, 1)});
    list.push_back({"count below the records", palettes(1, 2)});
    list.push_back({"palette header short", {3, 0, 0}});
    auto frame = [](uint8_t type, int32_t length, size_t data) {
        std::vector<uint8_t> p(8 + data, 0);
        p[0] = type;
        online::writeInt32(p.data() + 4, length);
        return p;
    };
    for (uint8_t type : {uint8_t{4}, uint8_t{5}}) {
        list.push_back({"length past the packet", frame(type, 100, 10)});
        list.push_back({"length short of the packet", frame(type, 5, 10)});
        list.push_back({"negative length", frame(type, -8, 10)});
        list.push_back({"zero length", frame(type, 0, 0)});
        list.push_back({"frame header short", frame(type, 0, 0)});
        list.back().bytes.resize(6);
    }
    const std::vector<uint8_t> goal = [] {
        std::vector<uint8_t> p(12, 0);
        p[0] = online::kCharacterGoal1Packet;
        return p;
    }();
    for (int32_t character : {0, 7, -1, 1000}) {
        std::vector<uint8_t> p = goal;
        online::writeInt32(p.data() + 4, character);
        list.push_back({"goal of character " + std::to_string(character), p});
        std::vector<uint8_t> w(20, 1);
        w[0] = online::kWorldEventPacket;
        online::writeInt32(w.data() + 4, 15);
        online::writeInt32(w.data() + 8, 1);
        online::writeInt32(w.data() + 12, character);
        list.push_back({"world event of character " + std::to_string(character), w});
    }
    auto music = [](const char* name, double value) {
        std::vector<uint8_t> p(96, 0);
        p[0] = 8;
        std::memcpy(p.data() + 1, name, std::min<size_t>(std::strlen(name), 64));
        std::memcpy(p.data() + 72, &value, 8);
        return p;
    };
    list.push_back({"track name without terminator", music(std::string(64, 'a').c_str(), 1.0)});
    list.push_back({"track name leaving the folder", music("../../etc/passwd", 1.0)});
    list.push_back({"track name with a separator", music("Music\\x.ogg", 1.0)});
    list.push_back({"track name empty", music("", 1.0)});
    list.push_back({"not a number", music("a.ogg", std::nan(""))});
    return list;
}

using MalformedPeer = ConnectedPair;

TEST_F(MalformedPeer, PacketsThatDoNotFitTheirTypeChangeNothing) {
    gameSessionView.networked = &alwaysNetworked;
    // The viewer's listeners, each in its role.
    RecordingListener heard;
    viewer_->p2p->addListener(&heard);
    online::LocalUserStats store(folder_ / "viewer-profile");
    SteamAchievements achievements(store, viewer_->service.get());
    viewer_->service->runCallbacks();
    StatsManager stats(&achievements, viewer_->p2p.get(), nullptr);
    DisplayReplicator picture(viewer_->p2p.get());
    picture.init(320, 200);
    picture.setRole(DisplayReplicator::kReceiving);
    AudioReplicator music(viewer_->p2p.get());
    music.setRole(AudioReplicator::kReceiving);
    // The host's listener: the viewer may send it only hello and its input.
    RecordingListener hostHeard;
    host_->p2p->addListener(&hostHeard);

    const auto list = malformedPackets();
    const uint64_t refusedBefore = viewer_->p2p->refusedPackets();
    size_t refusable = 0;
    for (const Malformed& m : list) {
        ASSERT_TRUE(host_->network->sendP2PPacket(viewer_->user(), m.bytes.data(), m.bytes.size())) << m.what;
        // Those that fit their type's size (bad characters, bad track names) reach the listeners,
        // which refuse them themselves.
        if (!online::isAcceptablePacket(m.bytes.data(), m.bytes.size(), false)) ++refusable;
    }
    // Wrong direction: the viewer's input sent to the viewer, the host's packets sent to the host.
    ASSERT_TRUE(host_->network->sendP2PPacket(viewer_->user(), packetOf(6, 12).data(), 12));
    ++refusable;
    for (int type = 2; type <= online::kLastPacketType; ++type) {
        if (type == online::kRemoteInputPacket) continue;
        const size_t size = online::packetSize(static_cast<uint8_t>(type));
        const auto p = packetOf(static_cast<uint8_t>(type), size == 0 ? 4 : size);
        ASSERT_TRUE(viewer_->network->sendP2PPacket(host_->user(), p.data(), p.size()));
    }
    const uint8_t marker[2] = {online::kPauseSyncPacket, 0x5A};
    ASSERT_TRUE(host_->network->sendP2PPacket(viewer_->user(), marker, 2));
    ASSERT_TRUE(pumpUntil(machines(), [&] { return !heard.packets.empty() && heard.packets.back()[0] == 7; }));
    pumpFor(machines(), 0.1);

    EXPECT_EQ(viewer_->p2p->refusedPackets() - refusedBefore, refusable);
    EXPECT_TRUE(hostHeard.packets.empty());
    EXPECT_EQ(picture.receivedPaletteCount(), 0);
    EXPECT_EQ(picture.indexFrame(0), Frame(kFrameBytes, 0));
    EXPECT_EQ(picture.indexFrame(1), Frame(kFrameBytes, 0));
    EXPECT_EQ(picture.currentFrame(), 0);
    EXPECT_EQ(music.pendingVolume, -1);
    EXPECT_EQ(music.pendingSample, 0);
    EXPECT_EQ(music.pendingMusicWorld, 0);
    for (int i = 0; i < online::kStatTotalCount; ++i) EXPECT_EQ(stats.totals.values[i], 0) << online::kStatTotalNames[i];
    for (int i = 0; i < online::kAchievementCount; ++i) EXPECT_FALSE(achievements.isAchieved(i)) << i;
    EXPECT_FALSE(stats.session.passwordStart);
    EXPECT_FALSE(stats.session.playerDamaged);
    EXPECT_EQ(stats.session.kills, 0);
    EXPECT_TRUE(viewer_->p2p->connected);
    viewer_->p2p->removeListener(&heard);
    host_->p2p->removeListener(&hostHeard);
    gameSessionView = {};
}

}  // namespace
