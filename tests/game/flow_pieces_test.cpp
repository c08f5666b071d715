// The code pieces in gameMain's text that other routines reach only by jumps, and the
// fall-through stubs after them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "game/flow/flow.h"
#include "game/registry.h"
#include "tests/game/flow_fixture.h"

namespace flowtest {
namespace {

using namespace Sim68k;

// Enters 68000 code fragments at their own addresses on the simulated machine and checks what they
// leave behind. A test puts inputs in registers and memory, replaces the routines a fragment leads
// to with recording fakes, calls run() on the address, then reads registers, memory, the journal
// of routine names and the address at which a fake was entered. That last value tells a jump to a
// routine's start from one into its middle. The opening tests check the dispatch tables and the
// generated stub list that such entries rely on. Later fixtures build on this one with fakes for
// number formatting and for the two sound sequencers.
class FlowPieces : public FlowTest {};

TEST_F(FlowPieces, EveryPieceBelongsToGameMainInsideAnotherRoutinesRange) {
    for (uint32_t piece : game::gameMainPieces()) {
        SCOPED_TRACE(piece);
        // The holder comes from the dispatch table, not from the surrounding address range, so a
        // piece lying among another routine's instructions must still resolve to gameMain.
        const RoutineSlot* holder = routineAt(piece);
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->fn, &game::flow::gameMain);
        // The table has one slot per 16-bit word, hence the shift by one. A slot with kNoLabel
        // gives gameMain no place to start from at that address.
        EXPECT_NE(labelTable[piece >> 1], kNoLabel);
    }
    // A branch from homingShotBehaviour lands in gameMain; the next routine is not gameMain's.
    EXPECT_EQ(routineAt(0x9747C)->fn, &game::flow::gameMain);
    // Ownership changes within a few bytes: 0x9747A is homingShotBehaviour, 0x9747C is gameMain
    // and 0x97484 is straightShotBehaviour.
    EXPECT_STREQ(routineAt(0x97484)->name, "straightShotBehaviour");
    EXPECT_STREQ(routineAt(0x9747A)->name, "homingShotBehaviour");
}

// Labels follow the address order of the text, so the steps are in 68000 order everywhere.
TEST_F(FlowPieces, LabelsRiseWithTheAddressesOfEachFlowRoutine) {
    for (uint32_t e : {entry::kGameMain, entry::kRunTransitionFrames, entry::kRecentreAfterRespawn,
                       entry::kRunLevelStartSequence, entry::kResetForNewGame,
                       entry::kResetLevelState, entry::kResetPoolCursors, entry::kRandomNext,
                       entry::kRandomByte}) {
        const uint16_t index = routineIndexAt(e);
        uint16_t last = 0;
        size_t labels = 0;
        // The scan runs on to 0xA4000 instead of stopping at the next routine, because a routine
        // can own words far beyond its entry, as gameMain does with its pieces. Words of other
        // routines and words without a label are skipped.
        for (uint32_t s = e >> 1; s < (0xA4000u >> 1); ++s) {
            if (dispatchTable[s] != index || labelTable[s] == kNoLabel) continue;
            // The comparison is strict and starts from 0, so a routine's first label must be at
            // least 1 and two addresses can't share a label.
            EXPECT_GT(labelTable[s], last) << std::hex << "at 0x" << (s << 1);
            last = labelTable[s];
            ++labels;
        }
        // Without this count, a routine with no labels at all would pass, since the loop above
        // would have compared nothing.
        EXPECT_GT(labels, 0u) << std::hex << e;
    }
}

// gameMain's text ends with the pieces and one stub per other routine, in address order; the
// stubs are generated from the registry (tools/gen_game_main_stubs.py), so a registry row
// added or moved without running the generator would make a piece fall into the wrong routine.
TEST_F(FlowPieces, GeneratedTailFollowsTheRegistry) {
    // From the source root the build names, so the test finds the file from any working folder
    // and whatever form of its own path the compiler was given.
    const std::string path = std::string(VX_SOURCE_ROOT) + "/game/flow/game_main_stubs.inc";
    // The include file is read as text, so the check covers what the generator wrote and not
    // merely what the registry holds now.
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::vector<std::string> got;
    const std::string stub = "VX_STUB(", piece = "#include \"game/flow/pieces/piece_";
    for (std::string line; std::getline(in, line);) {
        // rfind with position 0 matches only at the start of the line. Eight characters are kept
        // after the bracket, which is the length of "0x" and six hex digits.
        if (line.rfind(stub, 0) == 0) got.push_back("stub " + line.substr(stub.size(), 8));
        // The file name carries the six digits without a prefix, so "0x" is added here to give the
        // same form as the expected list.
        if (line.rfind(piece, 0) == 0) got.push_back("piece 0x" + line.substr(piece.size(), 6));
    }
    std::vector<std::string> expected;
    const auto rows = game::routineRegistry();
    const auto pieces = game::gameMainPieces();
    size_t next = 0;
    char text[32];
    // Row 0 gets no stub, so the merge starts at row 1. Before each row's stub come the pieces
    // with lower addresses; next never moves back, so both lists have to be in ascending order.
    for (size_t i = 1; i < rows.size(); ++i) {
        for (; next < pieces.size() && pieces[next] < rows[i].entry; ++next) {
            std::snprintf(text, sizeof text, "piece 0x%06X", pieces[next]);
            expected.push_back(text);
        }
        std::snprintf(text, sizeof text, "stub 0x%06X", rows[i].entry);
        expected.push_back(text);
    }
    // A piece at or above the last row's entry is never reached by the merge. It would be missing
    // from the expected list, and this check shows it.
    EXPECT_EQ(next, pieces.size());
    EXPECT_EQ(got, expected) << "run tools/gen_game_main_stubs.py";
}

// A piece that ends without a transfer goes on into the routine after it, by a jump: when that
// routine returns, so does the piece's caller.
TEST_F(FlowPieces, PiecesFallThroughIntoTheNextRoutine) {
    struct Case {
        uint32_t piece, next;
    };
    // Each pair gives a fragment and the routine that execution must run into once the fragment's
    // last instruction is done.
    const Case cases[] = {
        {0x83AD2, entry::kRunSoundSequenceA}, {0x83B0C, entry::kRunSoundSequenceB},
        {0x8E952, entry::kSpawnEffectB},      {0x90EE6, entry::kSpawnTargetSeeker},
        {0x93424, entry::kFloodPathSearch},   {0x9D05A, entry::kByteToHexChars},
    };
    // Stands in for the hotspot lookup with fixed values in D0 and D1, so a piece that asks for
    // the position needs no real entity.
    fake(entry::kHotspotPosition, [] { D(0).value = 11; D(1).value = 22; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        fake(c.next);
        // Counting from here makes the check independent of calls already logged for that routine.
        const size_t before = callsOf(c.next).size();
        run(c.piece);
        // The hex piece enters byteToHexChars twice, once by a call for the high byte and once by
        // falling through for the low byte. The other pieces enter their next routine once.
        ASSERT_EQ(callsOf(c.next).size(), before + (c.next == entry::kByteToHexChars ? 2 : 1));
        // The fall-through has to arrive at the routine's entry and not at a later label inside
        // it.
        EXPECT_EQ(callsOf(c.next).back().address, c.next);
    }
}

TEST_F(FlowPieces, StraightLinePiecesDoWhatTheirCallersExpect) {
    // With the routines after these pieces faked, the values checked below are those the pieces
    // themselves stored.
    fakeAll({entry::kRunSoundSequenceA, entry::kRunSoundSequenceB, entry::kSpawnTargetSeeker});
    A(0).value = 0x1234;
    run(0x83AD2);
    EXPECT_EQ(readLong(var(kSfxSequencePtrs)), 0x1234u);
    A(0).value = 0x5678;
    run(0x83B0C);
    // The two pieces store A0 in neighbouring long slots: the first at the start of
    // kSfxSequencePtrs, the second 4 bytes on.
    EXPECT_EQ(readLong(var(kSfxSequencePtrs + 4)), 0x5678u);

    // The fine scroll of the view added to D6; D5 kept.
    writeWord(var(kCameraX), 0x123B);
    D(5).value = 0x55555555;
    D(6).value = 0x00010100;
    run(0x90EE6);
    // The low four bits of 0x123B are 0xB, and 0x0100 + 0xB gives 0x010B. The 1 in the upper word
    // of D6 must survive the addition.
    EXPECT_EQ(D(6).getLong(), 0x0001010Bu);
    EXPECT_EQ(D(5).getLong(), 0x55555555u);
    EXPECT_EQ(readByte(var(kBobRestoreFlag)), 0xFF);

    // The high byte's characters first, then the fall-through does the low byte.
    std::vector<uint32_t> seen;
    // Replaces the earlier behaviour of this fake and notes D0 at each entry, so both the order
    // and the register contents can be compared.
    fake(entry::kByteToHexChars, [&] { seen.push_back(D(0).getLong()); });
    D(0).value = static_cast<int32_t>(0xAAAA12F3u);
    D(1).value = -1;
    run(0x9D05A);
    // For 0x12F3 the first entry sees the low word with its bytes swapped, 0xF312, which puts 0x12
    // in the low byte. The second sees 0x12F3 again, with 0xF3 there. The upper word 0xAAAA is
    // untouched both times.
    EXPECT_EQ(seen, (std::vector<uint32_t>{0xAAAAF312u, 0xAAAA12F3u}));
    ASSERT_FALSE(callsOf(entry::kByteToHexChars).empty());
    // D1 went in as -1, so a zero at the first call proves the piece clears the whole long
    // beforehand, not just its low byte or word.
    EXPECT_EQ(callsOf(entry::kByteToHexChars).front().d[1], 0u);

    // The intro's cue.
    writeLong(var(kTimerTicks), 0xCAFE);
    A(0).value = static_cast<int32_t>(var(0x2000));
    fake(0x85AFC);  // introWaitForCue
    run(0x85B28);
    // The piece copies the current tick count to the long that A0 points at.
    EXPECT_EQ(readLong(var(0x2000)), 0xCAFEu);
    ASSERT_FALSE(callsOf(0x85AFC).empty());
    // Control joins introWaitForCue at its return point, so the waiting part of that routine is
    // not run.
    EXPECT_EQ(callsOf(0x85AFC).back().address, entry::kIntroWaitForCueReturn);
}

TEST_F(FlowPieces, ShotImpactsAndEndings) {
    struct Case {
        uint32_t piece, target;
    };
    const Case jumps[] = {
        {0x97826, entry::kSpawnEffectC},          {0x9782C, entry::kSpawnEffectB},
        {0x97832, entry::kSpawnEffectH},          {0x97838, entry::kSpawnEffectAAtHotspot},
        {0x9783E, entry::kSpawnEffectAOrB},       {0x97844, entry::kSpawnEffectCOrH},
        {0x9747C, entry::kShotImpactDispatch},    {0x97E8A, entry::kShotImpactDispatch},
    };
    fake(entry::kHotspotPosition);
    const uint32_t shot = 0x130000;
    for (const Case& c : jumps) {
        SCOPED_TRACE(c.piece);
        // The journal is emptied for each case, so its last name can only come from the piece just
        // run.
        journal.clear();
        fake(c.target);
        A(6).value = static_cast<int32_t>(shot);
        // Written afresh each time because the ending pieces change it. Bit 7 is the one they
        // clear: 0xC1 becomes 0x41.
        writeByte(shot + kEntityStateFlags, 0xC1);
        run(c.piece);
        ASSERT_FALSE(journal.empty());
        // Only the last name is compared, since a piece may call hotspotPosition before it reaches
        // its target.
        EXPECT_EQ(journal.back(), routineAt(c.target)->name);
        const bool ends = c.target == entry::kShotImpactDispatch;
        // The two pieces that go to the impact dispatch take bit 7 off the shot first; those that
        // go straight to an effect leave the flags alone.
        EXPECT_EQ(readByte(shot + kEntityStateFlags), ends ? 0x41 : 0xC1);
    }
    // Kind 4 goes through spawnEffectBAtHotspot: the hotspot first.
    journal.clear();
    run(0x9782C);
    // The whole journal is compared here, so an extra call or the reverse order fails. The fakes
    // from the loop above are still in place.
    EXPECT_EQ(journal, (Journal{"hotspotPosition", "spawnEffectB"}));
}

TEST_F(FlowPieces, ArcingBombLandsAndEndsAfterFrameTen) {
    // The upper word 0x7777 is noise: the layer written to the bomb must be the low word, 3.
    fake(entry::kTileAttrAtHotspot, [] { D(0).value = 0x77770003; });
    fake(0x978EC);  // arcingBombBehaviour, whose return the piece branches to
    const uint32_t bomb = 0x130000;
    // One frame on each side of the end. Frame 8 becomes 9 and the flags stay 0xC0; frame 10
    // becomes 11 and bit 7 is cleared, which leaves 0x40.
    for (uint16_t frame : {uint16_t{8}, uint16_t{10}}) {
        A(6).value = static_cast<int32_t>(bomb);
        writeWord(bomb + kEntityFrame, frame);
        writeByte(bomb + kEntityStateFlags, 0xC0);
        run(0x97952);
        EXPECT_EQ(readWord(bomb + kEntityLayer), 3);
        EXPECT_EQ(readWord(bomb + kEntityFrame), frame + 1);
        EXPECT_EQ(readByte(bomb + kEntityStateFlags), frame + 1 == 11 ? 0x40 : 0xC0);
        ASSERT_FALSE(callsOf(0x978EC).empty());
        // The piece leaves through the shared return of arcingBombBehaviour, so the body of that
        // routine doesn't run a second time.
        EXPECT_EQ(callsOf(0x978EC).back().address, entry::kArcingBombReturn);
    }
}

// The formatters write the digits with leading blanks, as the game's do.
class FlowConsoleNumbers : public FlowPieces {
protected:
    void SetUp() override {
        FlowPieces::SetUp();
        // One fake serves four entry points of the formatter. The address it was entered at
        // selects the width: 3, 2 or 1 digits, otherwise 6.
        fake(entry::kFormatDecimal, [this] {
            const uint32_t at = callsOf(entry::kFormatDecimal).back().address;
            const int width = at == entry::kFormatDecimal3 ? 3 : at == entry::kFormatDecimal2 ? 2
                            : at == entry::kFormatDecimal1 ? 1 : 6;
            char text[16];
            // The width is a minimum and the whole of D0 is printed, so the caller must strip
            // unwanted upper bits first. With 0x0001007B left as it is, the text would be 65659
            // instead of 123.
            std::snprintf(text, sizeof text, "%*u", width, D(0).getLong());
            for (const char* p = text; *p != 0; ++p) {
                // A0 is left just past the last digit, where the caller can go on writing, for
                // example the zero that ends the text.
                writeByte(A(0).getLong(), static_cast<uint8_t>(*p));
                A(0).value += 1;
            }
            // Clearing these registers means a printer passes the register checks only if it saves
            // and restores them itself.
            D(0).value = 0;  // formatters change D0, D1 and A0
            D(1).value = 0;
        });
        fake(entry::kPrintConsoleText, [this] {
            printed.clear();
            // Reads from A3 up to the zero byte, so the printer must have ended its text before
            // the call.
            for (uint32_t a = A(3).getLong(); readByte(a) != 0; ++a) printed += static_cast<char>(readByte(a));
        });
    }
    std::string printed;
};

TEST_F(FlowConsoleNumbers, PrintersFormatSignAndDigitsAndKeepEveryRegister) {
    struct Case {
        uint32_t printer, d0;
        std::string text;
    };
    // In the signed rows the minus sign stands before the padded field: 0xFFFB is -5, so "-" is
    // followed by "  5". 0xFFF9 is -7 in a field of two. A positive value gets no sign column, as
    // 123 shows.
    const Case cases[] = {
        {0x9CB46, 0xFFFFFFFB, "-  5"},  // signed, three digits
        {0x9CB46, 0x0001007B, "123"},   // only the low word counts
        {0x9CB74, 0xFF0F423F, "999999"},  // unsigned six digits, bits 24-31 ignored
        {0x9CB96, 0x0000FFF9, "- 7"},
        {0x9CBC4, 0x00000004, "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each register gets its own value, so one that is lost or swapped with another shows up
        // below.
        for (int i = 0; i < 8; ++i) D(i).value = 0x100 + i;
        for (int i = 0; i < 5; ++i) A(i).value = 0x200 + i;
        D(0).value = static_cast<int32_t>(c.d0);
        // A5 must hold the real base, because the printers reach the text buffer and the other
        // globals relative to it.
        A(5).value = static_cast<int32_t>(A5);
        run(c.printer);
        EXPECT_EQ(printed, c.text);
        ASSERT_FALSE(callsOf(entry::kPrintConsoleText).empty());
        // The buffer address is in A3 at the time of the call, although the caller's A3 must be
        // back in place afterwards.
        EXPECT_EQ(callsOf(entry::kPrintConsoleText).back().a[3], var(kConsoleNumberText));
        EXPECT_EQ(D(0).getLong(), c.d0);
        for (int i = 1; i < 8; ++i) EXPECT_EQ(D(i).getLong(), 0x100u + static_cast<uint32_t>(i));
        for (int i = 0; i < 5; ++i) EXPECT_EQ(A(i).getLong(), 0x200u + static_cast<uint32_t>(i));
    }
}

TEST_F(FlowConsoleNumbers, EditConsoleNumberEditsASignedField) {
    uint16_t lengthAtEdit = 0;
    std::string fieldAtEdit;
    // The buffer is examined at the moment of editing, since the parsing step and the return come
    // after it. It starts with a length word, followed by the characters and a zero byte.
    fake(entry::kEditTextLine, [&] {
        EXPECT_EQ(A(0).getLong(), var(kConsoleNumberText));
        lengthAtEdit = readWord(A(0).getLong());
        for (uint32_t a = A(0).getLong() + 2; readByte(a) != 0; ++a) fieldAtEdit += static_cast<char>(readByte(a));
        // The low byte is the key. The other bits are set so that the check on D1 can tell whether
        // they were masked off.
        D(0).value = 0x1234010D;  // Return
    });
    // The parser is given the address after the length word. Its long result must come back in D0
    // unchanged, upper word included.
    fake(entry::kParseNumberText, [] {
        EXPECT_EQ(A(0).getLong(), var(kConsoleNumberText + 2));
        D(0).value = 0x0012000C;
    });
    for (int i = 2; i < 8; ++i) D(i).value = 0x100 + i;
    A(0).value = 0x200;
    A(4).value = 0x204;
    // All bits set on entry, so a D1 that is only partly written would not read as 0x0D.
    D(1).value = -1;
    D(0).value = 0xFFF4;  // -12
    run(0x9CBF2);
    EXPECT_EQ(lengthAtEdit, 4);
    // -12 becomes the sign and a field of three, "-" and " 12", which makes the four characters
    // counted in the length word.
    EXPECT_EQ(fieldAtEdit, "- 12");
    EXPECT_EQ(D(0).getLong(), 0x0012000Cu);
    EXPECT_EQ(D(1).getWord(), 0x0D);
    for (int i = 2; i < 8; ++i) EXPECT_EQ(D(i).getLong(), 0x100u + static_cast<uint32_t>(i));
    EXPECT_EQ(A(0).getLong(), 0x200u);
    EXPECT_EQ(A(4).getLong(), 0x204u);
}

// ---- The sound sequencers' command handlers ------------------------------------------------

class FlowSequencer : public FlowPieces {
protected:
    // Scratch areas 0x1000 bytes apart, so the channel record, the note stream and the track list
    // can't run into each other or into the tables set up below.
    static constexpr uint32_t kChannel = 0x130000;
    static constexpr uint32_t kNotes = 0x131000;
    static constexpr uint32_t kTrack = 0x132000;
    void SetUp() override {
        FlowPieces::SetUp();
        // Handlers return by jumping into the middle of their sequencer. Faking both sequencers
        // stops them there and records the address.
        fakeAll({0xA2AB6, 0xA2E3C});  // stepMusicSequence, stepEffectSequence
        fakeAll({entry::kReleaseMusicVoiceEnvelope, entry::kSetMusicVoiceInstrument,
                 entry::kReleaseEffectVoiceEnvelope, entry::kSetEffectVoiceInstrument});
        A(0).value = static_cast<int32_t>(kChannel);
        A(1).value = static_cast<int32_t>(kNotes);
        A(5).value = static_cast<int32_t>(kSoundDriverState);
        const uint32_t s = kSoundDriverState;
        // The tables hold offsets, not pointers. A track or pattern address is the data base plus
        // the table entry, so pattern 3 is at 0x20000 + 0x30.
        writeLong(s + kDriverSequenceTable, 0x133000);
        writeLong(s + kDriverSequenceData, 0x10000);
        writeLong(s + kDriverNoteTable, 0x134000);
        writeLong(s + kDriverNoteData, 0x20000);
        // Channel 2 fixes which playing bits the end commands clear: bit 2 for music and bit 6 for
        // effects.
        writeByte(s + kDriverCurrentChannel, 2);
        writeByte(s + kDriverPlayingBits, 0xFF);
        for (uint32_t i = 0; i < 256; ++i) {
            writeLong(0x133000 + 4 * i, 0x100 * i);  // track i at data + 0x100 x i
            writeLong(0x134000 + 4 * i, 0x10 * i);   // pattern i at data + 0x10 x i
        }
        writeByte(kChannel + kChannelMusicActive, 1);
    }
    // Where the handler went back into its sequencer.
    uint32_t continuedAt(uint32_t sequencer) { return lastOf(callsOf(sequencer)).address; }
    // A1 points at the first operand, as if the command byte had already been read. Entry is
    // through the jump table, with two bytes per command: 0x84 of the music table starts at
    // 0xA2B06 + 8. Channel state carries over from one call to the next.
    void command(uint32_t table, int cmd, std::initializer_list<uint8_t> operands) {
        uint32_t a = kNotes;
        for (uint8_t b : operands) writeByte(a++, b);
        A(1).value = static_cast<int32_t>(kNotes);
        run(table + 2 * static_cast<uint32_t>(cmd - 0x80));
    }
};

TEST_F(FlowSequencer, MusicCommandsSetTheVoiceAndGoOn) {
    constexpr uint32_t kTable = 0xA2B06;
    constexpr uint32_t kRead = entry::kMusicSequenceRead, kDone = entry::kMusicSequenceDone;

    command(kTable, 0x81, {});
    // Two ways back exist. kDone ends the reading for this step, while kRead goes on with the next
    // byte of the stream.
    EXPECT_EQ(continuedAt(0xA2AB6), kDone);
    EXPECT_EQ(count("releaseMusicVoiceEnvelope"), 1u);

    command(kTable, 0x82, {5});
    EXPECT_EQ(readByte(kChannel + kChannelRowSpeed), 5);
    // A1 must have moved past the operand, or the sequencer would take the 5 for its next byte.
    EXPECT_EQ(A(1).getLong(), kNotes + 1);
    EXPECT_EQ(continuedAt(0xA2AB6), kRead);

    command(kTable, 0x83, {7});
    EXPECT_EQ(readByte(kChannel + kChannelNoteDuration), 7);

    // Instrument 0 means no change: the operand is used up and reading goes on, but the voice
    // setup is not called.
    command(kTable, 0x84, {0});
    EXPECT_EQ(count("setMusicVoiceInstrument"), 0u);
    EXPECT_EQ(continuedAt(0xA2AB6), kRead);
    command(kTable, 0x84, {3});
    EXPECT_EQ(count("setMusicVoiceInstrument"), 1u);
    ASSERT_FALSE(callsOf(entry::kSetMusicVoiceInstrument).empty());
    EXPECT_EQ(callsOf(entry::kSetMusicVoiceInstrument).back().d[0] & 0xFF, 3u);

    // The old 0xFFFF makes it visible that the operand byte fills the whole word as 0x00C8 and not
    // just its lower half.
    writeWord(kChannel + kChannelInstrumentVolume, 0xFFFF);
    command(kTable, 0x85, {0xC8});
    EXPECT_EQ(readWord(kChannel + kChannelInstrumentVolume), 0xC8);

    writeLong(kChannel + kChannelSlideOffset, 0x12345678);
    // One count byte, then a big-endian long at an odd address. The 68000 can't read a long there
    // in one access, so its bytes have to be gathered one by one.
    command(kTable, 0x86, {9, 0x00, 0x01, 0x80, 0x00});
    EXPECT_EQ(readByte(kChannel + kChannelSlideCount), 9);
    EXPECT_EQ(readLong(kChannel + kChannelSlideCount + 2), 0x00018000u);
    // A new slide starts from zero, so what the previous one had added up is dropped.
    EXPECT_EQ(readLong(kChannel + kChannelSlideOffset), 0u);
    EXPECT_EQ(A(1).getLong(), kNotes + 5);
    EXPECT_EQ(continuedAt(0xA2AB6), kRead);

    A(1).value = static_cast<int32_t>(kNotes);
    command(kTable, 0x87, {});
    EXPECT_EQ(continuedAt(0xA2AB6), kDone);
    // This command takes no operand, so A1 stays where it was.
    EXPECT_EQ(A(1).getLong(), kNotes);
}

TEST_F(FlowSequencer, EndOfPatternFollowsTheTrack) {
    struct Case {
        const char* what;
        std::vector<uint8_t> track;  // from kTrack + 8; the list position starts there
        uint32_t notes;              // A1 afterwards
        uint32_t trackPos;           // afterwards
        uint32_t continued;
        uint8_t playingBits;
    };
    // A non-zero track byte names a pattern; 3 gives 0x20030 and moves the position by one. A zero
    // byte introduces a special case chosen by the byte after it: zero ends the song, 6 steps
    // back, and 0x81 switches to the track named next.
    const Case cases[] = {
        {"next pattern", {3}, 0x20000 + 0x30, kTrack + 9, entry::kMusicSequenceRead, 0xFF},
        {"end of the song", {0, 0}, 0, kTrack + 8, entry::kMusicSequenceDone, 0xFB},
        // 0 then 6: back 6 bytes from the 6 (kTrack + 3), where pattern 4 is listed.
        {"loop back", {0, 6}, 0x20000 + 0x40, kTrack + 4, entry::kMusicSequenceRead, 0xFF},
        // 0, then 0x81 and 2: track 2 (at data + 0x200), which lists pattern 5.
        {"another track", {0, 0x81, 2}, 0x20000 + 0x50, 0x10000 + 0x201, entry::kMusicSequenceRead, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Placed where the loop lands: the 6 is at kTrack + 9, and 9 - 6 = 3. Reading the 4 there
        // then leaves the position at kTrack + 4.
        writeByte(kTrack + 3, 4);
        writeByte(0x10000 + 0x200, 5);
        for (size_t i = 0; i < c.track.size(); ++i) writeByte(kTrack + 8 + static_cast<uint32_t>(i), c.track[i]);
        writeLong(kChannel + kChannelTrackPos, kTrack + 8);
        writeByte(kChannel + kChannelNoteDuration, 9);
        // The song-end case clears the active byte and a playing bit, so both are set again for
        // each case.
        writeByte(kChannel + kChannelMusicActive, 1);
        writeByte(kSoundDriverState + kDriverPlayingBits, 0xFF);
        // A marker value, so that an A1 of 0 at the end of the song is known to have been written
        // by the handler.
        A(1).value = 0x7777;
        // The table's start is the slot of command 0x80, so no offset is added.
        run(0xA2B06);
        EXPECT_EQ(A(1).getLong(), c.notes);
        EXPECT_EQ(readLong(kChannel + kChannelTrackPos), c.trackPos);
        // The duration becomes 1 on each path, the end of the song included, whatever it was
        // before.
        EXPECT_EQ(readByte(kChannel + kChannelNoteDuration), 1);
        EXPECT_EQ(continuedAt(0xA2AB6), c.continued);
        EXPECT_EQ(readByte(kSoundDriverState + kDriverPlayingBits), c.playingBits);
        EXPECT_EQ(readByte(kChannel + kChannelMusicActive), c.playingBits == 0xFF ? 1 : 0);
    }
}

TEST_F(FlowSequencer, EffectCommandsUseTheEffectVoice) {
    constexpr uint32_t kTable = 0xA2E8E;
    command(kTable, 0x82, {6});
    // Effects have channel fields of their own, apart from the music ones, so both can use the
    // same channel record.
    EXPECT_EQ(readByte(kChannel + kChannelEffectRowSpeed), 6);
    EXPECT_EQ(continuedAt(0xA2E3C), entry::kEffectSequenceRead);
    command(kTable, 0x83, {8});
    EXPECT_EQ(readByte(kChannel + kChannelEffectNoteDuration), 8);
    command(kTable, 0x84, {2});
    ASSERT_FALSE(callsOf(entry::kSetEffectVoiceInstrument).empty());
    EXPECT_EQ(callsOf(entry::kSetEffectVoiceInstrument).back().d[0] & 0xFF, 2u);
    command(kTable, 0x85, {0x40});
    EXPECT_EQ(readWord(kChannel + kChannelEffectInstrumentVolume), 0x40);
    command(kTable, 0x86, {1, 0xFF, 0xFF, 0x00, 0x00});
    EXPECT_EQ(readByte(kChannel + kChannelEffectSlideCount), 1);
    // The same operand layout as the music slide, here with a negative step: FF FF 00 00 reads as
    // -65536.
    EXPECT_EQ(readLong(kChannel + kChannelEffectSlideCount + 2), 0xFFFF0000u);
    command(kTable, 0x81, {});
    EXPECT_EQ(count("releaseEffectVoiceEnvelope"), 1u);
    EXPECT_EQ(continuedAt(0xA2E3C), entry::kEffectSequenceDone);
    command(kTable, 0x87, {});
    EXPECT_EQ(continuedAt(0xA2E3C), entry::kEffectSequenceDone);
    // The end of the effect: its bit (current channel + 4) leaves the playing mask.
    A(1).value = 0x7777;
    command(kTable, 0x80, {});
    EXPECT_EQ(A(1).getLong(), 0u);
    // Bit 2 + 4 = 6 is cleared, so 0xFF becomes 0xBF and the music bit of channel 2 stays set.
    EXPECT_EQ(readByte(kSoundDriverState + kDriverPlayingBits), 0xBF);
    EXPECT_EQ(continuedAt(0xA2E3C), entry::kEffectSequenceDone);
}

}  // namespace
}  // namespace flowtest
