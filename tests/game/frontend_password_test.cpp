// The level password: the check sum, the symbol layout, encode-then-decode over random parties,
// and every decoding failure with what it leaves written.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "tests/game/frontend_fixture.h"

namespace frontendtest {
namespace {

constexpr uint32_t kRaw = 0x1A0000;    // raw symbols the tests build texts from
constexpr uint32_t kP1Entity = A5 + kPlayer1Entity;
constexpr uint32_t kP2Entity = A5 + kPlayer2Entity;
constexpr uint32_t kP1Profile = A5 + kPlayer1Profile;
constexpr uint32_t kP2Profile = A5 + kPlayer2Profile;

// Prices: only the low word of a stat price counts; a special's price counts whole.
constexpr uint32_t kEnergyPrice = 0x00000000u + 250;  // five points; a fifth is 50
// The high words show up only in the decoder. The encoder keeps its sum modulo 65536, where
// 0x00030000 times the speed vanishes, but a base value built from the whole long would be huge
// and push the decoded money to 0.
constexpr uint32_t kSpeedPrice = 0x00030000u + 120;
constexpr uint32_t kPartnerPrice = 0x00010000u + 75;
constexpr uint32_t kWeaponPrice = 0x00020000u + 40;
// Id 1 costs 69639 and id 3 costs 208903, both beyond 16 bits, so the encoded money word holds
// just their low words, 4103 and 12295.
uint32_t specialPrice(unsigned id) { return 0x11000u * id + 7; }

// Row 0 of character c: weapon power, specials on offer, max energy, speed, aiLevel. Character
// 6's is all zero, so its base value is 0.
constexpr std::array<std::array<uint8_t, 5>, 6> kRows = {{
    {3, 1, 40, 6, 2}, {4, 2, 52, 5, 3}, {2, 3, 33, 8, 1}, {5, 1, 61, 4, 4}, {1, 4, 47, 7, 5}, {0, 0, 0, 0, 0}}};

// Index 0 is player 1 and index 1 is player 2. The pair is a row of the character pair table: 13
// means characters 13 / 6 + 1 = 3 and 13 % 6 + 1 = 2. Lives are full words here although a
// password symbol carries five bits of them.
struct Party {
    uint16_t levelIndex;
    uint16_t pair;
    uint16_t p2Mode;
    uint16_t lives[2];
    uint16_t level[2];
    uint32_t money[2];
    uint8_t energy[2];
    uint16_t speed[2];
    uint16_t aiLevel[2];
    uint16_t weaponPower[2];
    uint8_t slots[2][4];
};

// Holds the tables that encoder and decoder read, and two ways to make a text: encode a Party and
// pass its symbols to writeText, or lay out symbols by hand and let writeRawText add the check
// bits. decode reads whatever text is in memory, so the text must be written first.
class Password : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        pokeLong(at(kCharacterTables), kBlock);
        // Each character's rows take 55 bytes and just the first five are filled. Six characters
        // end at offset 330, below the prices that start at 346.
        for (unsigned c = 0; c < 6; ++c) {
            for (unsigned i = 0; i < 5; ++i) pokeByte(kBlock + c * 55 + i, kRows[c][i]);
        }
        pokeLong(kBlock + 346, kEnergyPrice);
        pokeLong(kBlock + 350, kSpeedPrice);
        pokeLong(kBlock + 354, kPartnerPrice);
        pokeLong(kBlock + 362, kWeaponPrice);
        for (unsigned id = 0; id < 8; ++id) pokeLong(kBlock + 406 + 4 * id, specialPrice(id));
        // All 36 positions are filled although a symbol has five bits: positions 0-31 are A-Z and
        // 0-5, while 6-9 sit at 32-35, which the failure tests use.
        for (unsigned i = 0; i < 36; ++i) pokeByte(kPasswordAlphabet + i, alphabet(i));
        // Pairs 0-29: every pair of characters 1-6 but the last six; 30 and 31 hold a negative byte.
        for (unsigned k = 0; k < 30; ++k) {
            pokeByte(kCharacterPairTable + 2 * k, static_cast<uint8_t>(k / 6 + 1));
            pokeByte(kCharacterPairTable + 2 * k + 1, static_cast<uint8_t>(k % 6 + 1));
        }
        // Two bytes per entry put entry 30 at offset 60. Entry 30 has its negative byte second and
        // entry 31 has it first, so the tests can tell how far the decoder got when it refused.
        poke(kCharacterPairTable + 60, {3, 0xFF, 0xFE, 2});
    }

    static uint8_t alphabet(unsigned i) { return static_cast<uint8_t>(i < 26 ? 'A' + i : '0' + (i - 26)); }

    // Writes the party where the encoder looks for it. The characters come from arithmetic on the
    // pair, which has to match the order in which SetUp fills the pair table; that holds for pairs
    // 0-29.
    void setParty(const Party& p) {
        pokeWord(at(kLevelIndex), p.levelIndex);
        pokeWord(at(kPlayerCharacter), static_cast<uint16_t>(p.pair / 6 + 1));
        pokeWord(at(kPlayerCharacter) + 2, static_cast<uint16_t>(p.pair % 6 + 1));
        pokeWord(kP1Entity + kEntityControlMode, 0);
        pokeWord(kP2Entity + kEntityControlMode, p.p2Mode);
        const uint32_t profiles[2] = {kP1Profile, kP2Profile};
        const uint32_t entities[2] = {kP1Entity, kP2Entity};
        for (int i = 0; i < 2; ++i) {
            pokeWord(at(kPlayerLives) + 2 * i, p.lives[i]);
            pokeWord(profiles[i] + kProfileLevel, p.level[i]);
            pokeLong(profiles[i] + kProfileMoney, p.money[i]);
            for (int s = 0; s < 4; ++s) pokeByte(profiles[i] + kProfileSpecialSlots + s, p.slots[i][s]);
            pokeByte(entities[i] + kEntityEnergy, p.energy[i]);
            pokeWord(entities[i] + kEntitySpeed, p.speed[i]);
            pokeWord(entities[i] + kEntityAiLevel, p.aiLevel[i]);
            pokeWord(entities[i] + kEntityWeaponPower, p.weaponPower[i]);
        }
    }

    // The value the password folds into a player's money.
    static uint32_t upgradeValue(const Party& p, int i) {
        uint32_t v = 0;
        // A price buys five points of energy, so each point is worth a fifth: 20 points give 20 *
        // 50 = 1000.
        if (p.energy[i] != 0) v += p.energy[i] * (kEnergyPrice / 5);
        v += uint32_t{p.speed[i]} * (kSpeedPrice & 0xFFFF);
        if (i == 1 && p.p2Mode == 6) v += uint32_t{p.aiLevel[i]} * (kPartnerPrice & 0xFFFF);
        v += uint32_t{p.weaponPower[i]} * (kWeaponPrice & 0xFFFF);
        // Slot 0 is left out of the value. In the fixed party below player 1 has a 9 there, an id
        // without a price in the table, and it must not change the money.
        for (int s = 1; s < 4; ++s) {
            if (p.slots[i][s] != 0) v += specialPrice(p.slots[i][s]);
        }
        return v;
    }
    static uint32_t baseValue(unsigned character, uint16_t lives, bool partner) {
        const auto& row = kRows[character - 1];
        uint32_t v = 0;
        // The division comes before the multiplication and drops the remainder: a maximum of 33
        // gives 6 * 250 = 1500, not 33 * 50 = 1650. Without lives the energy part is left out,
        // while speed still counts.
        if (lives != 0) v = (row[2] / 5u) * kEnergyPrice;
        v += row[3] * (kSpeedPrice & 0xFFFF);
        if (partner) v += row[4] * (kPartnerPrice & 0xFFFF);
        return v;
    }

    // The text step of the password page: the exchange, then the chain through the alphabet.
    void writeText(std::array<uint8_t, 12> s) {
        std::swap(s[kPasswordSwapFirst], s[kPasswordSwapSecond]);
        uint8_t k = s[0];
        pokeByte(kPasswordText, alphabet(s[0]));
        for (int i = 1; i < 12; ++i) {
            const auto c = static_cast<uint8_t>(s[i] ^ k);
            k = static_cast<uint8_t>((k + c) & 31);
            pokeByte(kPasswordText + i, alphabet(c));
        }
    }
    std::array<uint8_t, 12> symbols() const {
        std::array<uint8_t, 12> s{};
        for (int i = 0; i < 12; ++i) s[i] = peekByte(at(kPasswordSymbols) + i);
        return s;
    }

    // A text for raw symbols whose check places are clear: the check bits come from the routine.
    void writeRawText(std::array<uint8_t, 12> s) {
        for (int i = 0; i < 12; ++i) pokeByte(kRaw + i, s[i]);
        setReg(Sim68k::A(0), kRaw);
        // The routine takes the address in A0 and the count in D7 and returns the sum in D6. It
        // runs while the check places are still clear, since the bits set below would otherwise
        // change the sum they stand for.
        setReg(Sim68k::D(7), 12);
        call(entry::kPasswordChecksum);
        const uint32_t sum = Sim68k::D(6).getLong();
        const int place[4][2] = {{1, 4}, {5, 2}, {5, 3}, {5, 4}};
        int n = 0;
        for (int b = 0; b < 8; ++b) {
            if (!((kPasswordCheckMask >> b) & 1)) continue;
            // The n-th set bit of the mask, counted from the lowest, goes to the n-th place: the
            // first to bit 4 of symbol 1, the others to bits 2-4 of symbol 5. OR can set a bit but
            // not clear one, hence the demand for clear places. The place table allows four mask
            // bits.
            if ((sum >> b) & 1) s[place[n][0]] = static_cast<uint8_t>(s[place[n][0]] | (1 << place[n][1]));
            ++n;
        }
        writeText(s);
    }

    // Returns D0 as a signed result: 0 for success, -1 or -2 for a refusal. The negative flag must
    // agree with its sign, so that a caller can branch on the flags without testing D0 again.
    int32_t decode() {
        call(entry::kDecodePassword);
        const auto d0 = static_cast<int32_t>(Sim68k::D(0).getLong());
        EXPECT_EQ((Sim68k::statusRegister & 0x8) != 0, d0 < 0);
        return d0;
    }
};

TEST_F(Password, ChecksumRotatesBySymbolsLeftPlusTheAddend) {
    struct Case {
        std::vector<uint8_t> symbols;
        uint8_t sum;
    } cases[] = {{{1, 2, 3}, 0xB4}, {{7, 0, 0, 0, 0}, 0xC1}};
    for (const Case& c : cases) {
        for (uint32_t i = 0; i < c.symbols.size(); ++i) pokeByte(kRaw + i, c.symbols[i]);
        // Every register gets a filler before the arguments are set. That shows that D6 comes back
        // as a clean long rather than a byte under old upper bits, and that D5 is preserved.
        fillRegisters();
        setReg(Sim68k::A(0), kRaw);
        setReg(Sim68k::D(7), static_cast<uint32_t>(c.symbols.size()));
        const uint32_t d5 = Sim68k::D(5).getLong();
        call(entry::kPasswordChecksum);
        EXPECT_EQ(Sim68k::D(6).getLong(), c.sum);
        EXPECT_EQ(Sim68k::D(7).getLong(), 0u);
        EXPECT_EQ(Sim68k::D(5).getLong(), d5);
        EXPECT_EQ(Sim68k::A(0).getLong(), kRaw + c.symbols.size());
    }
}

// A fixed party: each field lands in its symbol, the money keeps bits 1-15 of money plus
// upgrades, and the money longs come back.
TEST_F(Password, EncodeLaysOutTheSymbols) {
    // Player 1's upgrades are 1000 + 360 + 200 + 208903 + 69639 = 280102. With the money 74565 the
    // low word is 26987, stored as symbols 21, 5 and 13: 2 * 21 + 64 * 5 + 2048 * 13 = 26986, one
    // less because bit 0 is dropped. Player 2 has 500 plus 4 * 75 for the partner, 800, stored
    // high part first as 0, 12, 16.
    Party p{8, 13, 6, {0x0123, 0x0007}, {7, 9}, {0x12345, 500}, {20, 0}, {3, 0}, {2, 4}, {5, 0}, {{9, 3, 0, 1}, {0, 0, 0, 0}}};
    setParty(p);
    call(entry::kEncodePassword);
    const auto s = symbols();
    const uint32_t w1 = (p.money[0] + upgradeValue(p, 0)) & 0xFFFF;
    const uint32_t w2 = (p.money[1] + upgradeValue(p, 1)) & 0xFFFF;
    // The two levels share one number in base 11: 7 * 11 + 9 = 86, which splits into 22 in symbol
    // 4 and 2 in the low bits of symbol 5. Lives of 0x0123 shrink to their low five bits, 3.
    const uint8_t want[12] = {13, 8, 0x03, 7, (7 * 11 + 9) & 31, ((7 * 11 + 9) >> 5) & 3,
                              static_cast<uint8_t>((w1 >> 1) & 31), static_cast<uint8_t>((w1 >> 6) & 31),
                              static_cast<uint8_t>((w1 >> 11) & 31), static_cast<uint8_t>((w2 >> 11) & 31),
                              static_cast<uint8_t>((w2 >> 6) & 31), static_cast<uint8_t>((w2 >> 1) & 31)};
    for (int i = 0; i < 12; ++i) {
        // Masks out the four check bits, bit 4 of symbol 1 and bits 2-4 of symbol 5, because this
        // test is about the fields around them.
        const uint8_t place = i == 1 ? 0x10 : i == 5 ? 0x1C : 0;
        EXPECT_EQ(s[i] & ~place & 0xFF, want[i]) << i;
    }
    EXPECT_EQ(peekLong(kP1Profile), p.money[0]);
    EXPECT_EQ(peekLong(kP2Profile), p.money[1]);
    EXPECT_EQ(peekLong(at(kPriceListOffset)), 406u);
    // Characters outside the first 30 pairs give 30; two human players set the mode bit.
    pokeWord(at(kPlayerCharacter), 6);
    pokeWord(at(kPlayerCharacter) + 2, 1);
    // With control mode 1 instead of 6, bit 0 of symbol 1 is set beside level index 8, which gives
    // 9.
    pokeWord(kP2Entity + kEntityControlMode, 1);
    call(entry::kEncodePassword);
    EXPECT_EQ(symbols()[0], 30);
    EXPECT_EQ(symbols()[1] & 0xF, 9);
}

TEST_F(Password, RandomPartiesComeBackThroughTheText) {
    std::mt19937 rng(37);
    auto pick = [&rng](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
    const uint16_t modes[] = {6, 1, 3};
    for (int round = 0; round < 150; ++round) {
        Party p{};
        // Level indexes 4, 8 and 12 are the ones the decoder accepts.
        p.levelIndex = static_cast<uint16_t>(4 * (pick(3) + 1));
        p.pair = static_cast<uint16_t>(pick(30));
        p.p2Mode = modes[pick(3)];
        for (int i = 0; i < 2; ++i) {
            // A quarter of the draws are multiples of 32, whose low five bits are 0. They cover
            // the case where a player with lives comes back without any.
            p.lives[i] = static_cast<uint16_t>(pick(4) == 0 ? 32 * pick(4) : pick(0x10000));
            // Levels stop at 10 because the pair is packed in base 11: 10 * 11 + 10 = 120 is the
            // highest number the decoder takes.
            p.level[i] = static_cast<uint16_t>(pick(11));
            p.money[i] = pick(4) == 0 ? pick(100) : static_cast<uint32_t>(rng());
            p.energy[i] = static_cast<uint8_t>(pick(4) == 0 ? 0 : pick(256));
            p.speed[i] = static_cast<uint16_t>(pick(12));
            p.aiLevel[i] = static_cast<uint16_t>(pick(11));
            p.weaponPower[i] = static_cast<uint16_t>(pick(60));
            for (int s = 0; s < 4; ++s) p.slots[i][s] = static_cast<uint8_t>(pick(8));
        }
        SCOPED_TRACE(round);
        setParty(p);
        call(entry::kEncodePassword);
        writeText(symbols());
        // Everything but player 2's control mode is forgotten before the decoding.
        Party blank = p;
        blank.levelIndex = 0x7777;
        blank.lives[0] = blank.lives[1] = 0x5555;
        blank.level[0] = blank.level[1] = 0x4444;
        blank.money[0] = blank.money[1] = 0x33333333;
        setParty(blank);
        // setParty has just written the characters again from the copied pair, so both words are
        // cleared here. Without this the checks below could pass on the old values.
        pokeLong(at(kPlayerCharacter), 0);
        pokeByte(at(kPasswordTextValid), 0);
        ASSERT_EQ(decode(), 0);
        EXPECT_EQ(peekWord(at(kLevelIndex)), p.levelIndex);
        EXPECT_EQ(peekWord(at(kPlayerCharacter)), p.pair / 6 + 1);
        EXPECT_EQ(peekWord(at(kPlayerCharacter) + 2), p.pair % 6 + 1);
        const uint32_t profiles[2] = {kP1Profile, kP2Profile};
        for (int i = 0; i < 2; ++i) {
            const auto lives = static_cast<uint16_t>(p.lives[i] & 31);
            EXPECT_EQ(peekWord(at(kPlayerLives) + 2 * i), lives);
            EXPECT_EQ(peekWord(profiles[i] + kProfileLevel), p.level[i]);
            const uint32_t kept = (p.money[i] + upgradeValue(p, i)) & 0xFFFE;
            const unsigned character = i == 0 ? p.pair / 6 + 1 : p.pair % 6 + 1;
            // The base value depends on the decoded lives, not on the original ones: 32 lives come
            // back as 0, and the energy part then drops out of what is subtracted.
            const uint32_t base = baseValue(character, lives, i == 1 && p.p2Mode == 6);
            EXPECT_EQ(peekLong(profiles[i]), kept > base ? kept - base : 0u) << i;
        }
        EXPECT_EQ(peekByte(at(kPasswordTextValid)), 0xFF);
    }
}

// Character 6 has no base value: a sum of 65536 comes back as 0, an odd one loses 1; a player
// without lives is taken out of play.
TEST_F(Password, MoneyKeepsBits1To15AndNoLivesClearsTheFlags) {
    Party p{12, 35 - 6, 1, {0, 4}, {0, 0}, {65536, 1001}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {}};
    p.pair = 29;  // characters 5 and 6
    pokeByte(kBlock + 4 * 55 + 2, 0);  // character 5 without base value too
    pokeByte(kBlock + 4 * 55 + 3, 0);
    setParty(p);
    call(entry::kEncodePassword);
    writeText(symbols());
    // The flags are set after encoding and before decoding. Player 1 comes back with 0 lives and
    // loses both flag bytes; player 2 has 4 lives and keeps 0xC0, so the clearing must go by
    // player.
    pokeByte(kP1Entity + kEntityStateFlags, 0xC0);
    pokeByte(kP1Entity + kEntityDrawFlags, 0x81);
    pokeByte(kP2Entity + kEntityStateFlags, 0xC0);
    ASSERT_EQ(decode(), 0);
    EXPECT_EQ(peekLong(kP1Profile), 0u);
    EXPECT_EQ(peekLong(kP2Profile), 1000u);
    EXPECT_EQ(peekByte(kP1Entity + kEntityStateFlags), 0);
    EXPECT_EQ(peekByte(kP1Entity + kEntityDrawFlags), 0);
    EXPECT_EQ(peekByte(kP2Entity + kEntityStateFlags), 0xC0);
}

TEST_F(Password, MoneyBelowTheBaseValueBecomesZero) {
    // Character 1 with lives: base 8 x 250 + 6 x 120 = 2720.
    writeRawText({0, 8 | 1, 3, 3, 0, 0, 1, 0, 0, 0, 0, 1});
    // The raw text has its mode bit set, so control mode 6 would end the decoding with -2 before
    // any money is worked out. The money symbols give each player 2, far below 2720.
    pokeWord(kP2Entity + kEntityControlMode, 1);
    ASSERT_EQ(decode(), 0);
    EXPECT_EQ(peekLong(kP1Profile), 0u);
    EXPECT_EQ(peekLong(kP2Profile), 0u);
    EXPECT_EQ(peekWord(at(kPlayerCharacter)), 1);
}

// The password page: the text the decoder reads back, the world and level digits, and fire only
// after everything held from the shop was released.
TEST_F(Password, PageShowsTheTextAndDigitsAndWaitsForANewPress) {
    constexpr uint32_t kPageLoadBuffer = 0x1C0000;
    pokeLong(at(kFileLoadBuffer), kPageLoadBuffer);
    pokeLong(at(kPictureScreen), 0x1B0000);
    poke(0x8B804, {0x00, 0x10, 0x00, 0x08, 0x30, 0x00});                                // heading
    poke(kPasswordTextList, {0x00, 0x10, 0x00, 0x40});
    pokeByte(kPasswordTextList + 16, 0);
    // The world, level and heading lists lie back to back, 12 bytes each for the first two. The
    // 0x3F at offset 10 is the place the digit is written to, and the 0 at offset 11 must survive
    // to end the list.
    poke(0x8B7EC, {0x00, 0x10, 0x00, 0x60, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x3F, 0x00});  // world
    poke(0x8B7F8, {0x00, 0x10, 0x00, 0x70, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x3F, 0x00});  // level
    for (const uint32_t routine : {entry::kLoadFrontEndFont, entry::kSetPictureDisplay, entry::kFlipPictureScreens,
                                   entry::kWaitFrame, entry::kStartFadeOut}) {
        fakeRoutine(routine);
    }
    fakeHostService(19);
    fakeHostService(20);
    for (const uint16_t level : {uint16_t{4}, uint16_t{8}, uint16_t{12}}) {
        SCOPED_TRACE(level);
        Party p{level, 17, 6, {5, 2}, {3, 4}, {4321, 1234}, {10, 20}, {2, 3}, {0, 5}, {7, 9}, {{1, 2, 0, 0}, {0, 0, 0, 3}}};
        setParty(p);
        pokeByte(at(kPasswordTextValid), 0);
        pokeByte(at(kMenuInput), 0x80);  // fire still held from the shop
        uint64_t fadedInAt = 0;
        fakeRoutine(entry::kStartFadeIn, [this, &fadedInAt] { fadedInAt = instructionsSoFar(); });
        // Fire is let go 400 instructions after the fade-in starts. The hook runs on each
        // instruction, so the exact comparison is met once.
        everyInstructions(1, [this, &fadedInAt] {
            if (fadedInAt != 0 && instructionsSoFar() == fadedInAt + 400) pokeByte(at(kMenuInput), 0);
        });
        int blinks = 0;
        // The new press comes on the third blink. A page that took the fire held from the shop
        // would leave earlier, with a smaller count.
        fakeRoutine(entry::kBlinkPrompt, [this, &blinks] {
            if (++blinks == 3) pokeByte(at(kMenuInput), 0x80);
        });
        call(entry::kShowPasswordScreen);
        EXPECT_EQ(blinks, 3);
        // The first digit is 48 plus the level index divided by 4, so 49, 50 and 51 for 4, 8 and
        // 12. All three divide evenly, which keeps the second digit at 48.
        EXPECT_EQ(peekByte(0x8B7EC + 10), 48 + level / 4);
        EXPECT_EQ(peekByte(0x8B7F8 + 10), 48);
        EXPECT_EQ(peekByte(at(kPasswordTextValid)), 1);
        EXPECT_EQ(peekByte(at(kLoadingScreenArmed)), 0xFF);
        EXPECT_EQ(peekByte(at(kScreenFadedOut)) & 1, 1);
        EXPECT_EQ(peekLong(at(kTextFont)), kPageLoadBuffer + kFontCopyOffset);
        // The page's text decodes to the party it was made from.
        pokeWord(at(kLevelIndex), 0);
        pokeLong(at(kPlayerCharacter), 0);
        ASSERT_EQ(decode(), 0);
        EXPECT_EQ(peekWord(at(kLevelIndex)), level);
        EXPECT_EQ(peekWord(at(kPlayerCharacter)), 17 / 6 + 1);
        EXPECT_EQ(peekWord(at(kPlayerCharacter) + 2), 17 % 6 + 1);
        EXPECT_EQ(peekWord(kP2Profile + kProfileLevel), 4);
    }
}

// Each failure in the order of the tests, with what stands written when it is found.
class PasswordFailures : public Password {
protected:
    void SetUp() override {
        Password::SetUp();
        resetState();
    }
    // Fills everything the decoder may write with values it would not produce, such as 0xEE for a
    // five-bit symbol. Tests call it again between cases, because a refused text can leave some of
    // its fields written and because it also sets the control mode back to 1.
    void resetState() {
        pokeWord(at(kLevelIndex), 0x7777);
        pokeLong(at(kPlayerCharacter), 0x66666666);
        pokeLong(at(kPlayerLives), 0x55555555);
        pokeWord(kP1Profile + kProfileLevel, 0x4444);
        pokeWord(kP2Profile + kProfileLevel, 0x4444);
        pokeLong(kP1Profile, 0x33333333);
        pokeLong(kP2Profile, 0x33333333);
        pokeByte(at(kPasswordTextValid), 0);
        for (int i = 0; i < 12; ++i) pokeByte(at(kPasswordSymbols) + i, 0xEE);
        pokeWord(kP2Entity + kEntityControlMode, 1);
        pokeByte(kP1Entity + kEntityStateFlags, 0xC0);
        pokeByte(kP2Entity + kEntityStateFlags, 0xC0);
    }
    // Each argument set to true demands that the group still holds its filler. The level index is
    // expected to be 0 after each refusal, while player 2's level, both moneys and the valid flag
    // stay unchanged in all of them.
    void expectUntouchedFrom(bool characters, bool lives, bool levels) {
        EXPECT_EQ(peekWord(at(kLevelIndex)), 0);
        if (characters) {
            EXPECT_EQ(peekLong(at(kPlayerCharacter)), 0x66666666u);
        }
        if (lives) {
            EXPECT_EQ(peekLong(at(kPlayerLives)), 0x55555555u);
        }
        if (levels) {
            EXPECT_EQ(peekWord(kP1Profile + kProfileLevel), 0x4444);
        }
        EXPECT_EQ(peekWord(kP2Profile + kProfileLevel), 0x4444);
        EXPECT_EQ(peekLong(kP1Profile), 0x33333333u);
        EXPECT_EQ(peekLong(kP2Profile), 0x33333333u);
        EXPECT_EQ(peekByte(at(kPasswordTextValid)), 0);
    }
};

TEST_F(PasswordFailures, ACharacterOutsideTheAlphabet) {
    for (int i = 0; i < 12; ++i) pokeByte(kPasswordText + i, alphabet(static_cast<unsigned>(i + 1)));
    // The text is stored symbol by symbol until the bad character, so the first five alphabet
    // positions are in place, not yet unchained, and the filler stands from position 5 on.
    pokeByte(kPasswordText + 5, '!');
    EXPECT_EQ(decode(), -1);
    const auto s = symbols();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s[i], i + 1);
    for (int i = 5; i < 12; ++i) EXPECT_EQ(s[i], 0xEE);
    expectUntouchedFrom(true, true, true);
}

// Positions 32-35 never occur in a password the game makes; such a text is refused before any
// symbol is written.
TEST_F(PasswordFailures, AlphabetPositionsAbove31) {
    for (const unsigned position : {32u, 35u}) {
        for (int i = 0; i < 12; ++i) pokeByte(kPasswordText + i, alphabet(static_cast<unsigned>(i + 1)));
        // The seven characters before this one are good, yet none is stored, unlike with the
        // exclamation mark above. Positions 32 and 35 are the digits 6 and 9.
        pokeByte(kPasswordText + 7, alphabet(position));
        EXPECT_EQ(decode(), -1);
        for (int i = 0; i < 12; ++i) EXPECT_EQ(symbols()[i], 0xEE);
        expectUntouchedFrom(true, true, true);
    }
}

TEST_F(PasswordFailures, TwelveZerosComeFirst) {
    // Twelve zero symbols chain to twelve times A. Pair 0 is valid and mode bit 0 does not suit
    // control mode 1, so a later refusal would have written the characters and returned -2.
    for (int i = 0; i < 12; ++i) pokeByte(kPasswordText + i, alphabet(0));
    EXPECT_EQ(decode(), -1);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(symbols()[i], 0);
    expectUntouchedFrom(true, true, true);
}

TEST_F(PasswordFailures, ACheckMismatchWritesNothingElse) {
    Party p{4, 7, 1, {3, 3}, {1, 2}, {900, 900}, {}, {}, {}, {}, {}};
    setParty(p);
    call(entry::kEncodePassword);
    // The symbols are copied out before resetState overwrites them with filler.
    auto s = symbols();
    // Bit 3 of symbol 6 is bit 4 of player 1's money, a change of 16.
    s[6] ^= 8;  // one money bit changed after the check
    resetState();
    writeText(s);
    EXPECT_EQ(decode(), -1);
    expectUntouchedFrom(true, true, true);
}

TEST_F(PasswordFailures, PairEntriesWithANegativeByte) {
    // Entry 31's first byte is negative: -1 though the mode is wrong too.
    writeRawText({31, 0x8 | 1, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0});
    // Mode bit 1 with control mode 6 would give -2 by itself; the -1 shows that the pair is looked
    // up first.
    pokeWord(kP2Entity + kEntityControlMode, 6);
    EXPECT_EQ(decode(), -1);
    expectUntouchedFrom(true, true, true);
    // Entry 30's second: player 1's character is already written.
    resetState();
    writeRawText({30, 0x8 | 1, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(decode(), -1);
    EXPECT_EQ(peekWord(at(kPlayerCharacter)), 3);
    EXPECT_EQ(peekWord(at(kPlayerCharacter) + 2), 0x6666);
    expectUntouchedFrom(false, true, true);
}

TEST_F(PasswordFailures, ThePlayerModeMustSuitTheGame) {
    struct Case {
        // Two combinations are refused: mode bit 1 with control mode 6, and mode bit 0 with
        // control mode 1. The other control modes tried, 2, 3 and 5, go with the bit they are
        // given.
        uint8_t modeBit;
        uint16_t controlMode;
        int32_t result;
    } cases[] = {{1, 6, -2}, {0, 1, -2}, {1, 3, 0}, {0, 3, 0}, {1, 1, 0}, {0, 6, 0}, {1, 2, 0}, {0, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controlMode);
        resetState();
        writeRawText({2, static_cast<uint8_t>(0x4 | c.modeBit), 3, 3, 0, 0, 0, 0, 0, 0, 0, 0});
        pokeWord(kP2Entity + kEntityControlMode, c.controlMode);
        EXPECT_EQ(decode(), c.result);
        EXPECT_EQ(peekWord(at(kPlayerCharacter)), 1);
        EXPECT_EQ(peekWord(at(kPlayerCharacter) + 2), 3);
        if (c.result == -2) {
            // The mode bit has been taken out of symbol 1 by the time the mode is refused, leaving
            // the bare level index.
            EXPECT_EQ(symbols()[1] & 1, 0);
            expectUntouchedFrom(false, true, true);
        }
    }
    // A wrong mode is found before a bad level.
    resetState();
    writeRawText({2, 0x2 | 1, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0});
    pokeWord(kP2Entity + kEntityControlMode, 6);
    EXPECT_EQ(decode(), -2);
}

TEST_F(PasswordFailures, OnlyTheFirstLevelsOfWorlds2To4) {
    // These are the even values from 0 to 14 without 4, 8 and 12. Odd ones are left out because
    // bit 0 belongs to the mode.
    for (const uint8_t v : {uint8_t{0}, uint8_t{2}, uint8_t{6}, uint8_t{10}, uint8_t{14}}) {
        SCOPED_TRACE(v);
        resetState();
        // Levels of 127 too: the level is found first, so the lives stay unwritten.
        writeRawText({2, static_cast<uint8_t>(v | 1), 0, 3, 31, 3, 0, 0, 0, 0, 0, 0});
        EXPECT_EQ(decode(), -1);
        expectUntouchedFrom(false, true, true);
    }
}

TEST_F(PasswordFailures, LevelsAbove120) {
    // 121 is 25 + 3 * 32 in the two symbols. Divided by 11 both values give 11, which is written
    // as player 1's level before the refusal; player 2's level is not reached.
    for (const uint8_t l : {uint8_t{121}, uint8_t{127}}) {
        SCOPED_TRACE(l);
        resetState();
        writeRawText({2, 0x8 | 1, 0, 3, static_cast<uint8_t>(l & 31), static_cast<uint8_t>(l >> 5), 0, 0, 0, 0, 0, 0});
        EXPECT_EQ(decode(), -1);
        EXPECT_EQ(peekWord(kP1Profile + kProfileLevel), 11);
        // The lives are written before the levels are judged, and with them player 1, who has
        // none, loses the state flags.
        EXPECT_EQ(peekWord(at(kPlayerLives)), 0);
        EXPECT_EQ(peekWord(at(kPlayerLives) + 2), 3);
        EXPECT_EQ(peekByte(kP1Entity + kEntityStateFlags), 0);
        EXPECT_EQ(peekByte(kP2Entity + kEntityStateFlags), 0xC0);
        expectUntouchedFrom(false, false, false);
    }
    // 120 is the highest pair of levels, 0 needs no division.
    for (const auto& [l, first, second] : {std::array<int, 3>{120, 10, 10}, std::array<int, 3>{0, 0, 0}}) {
        resetState();
        writeRawText({2, 0x8 | 1, 1, 3, static_cast<uint8_t>(l & 31), static_cast<uint8_t>(l >> 5), 0, 0, 0, 0, 0, 0});
        EXPECT_EQ(decode(), 0);
        EXPECT_EQ(peekWord(kP1Profile + kProfileLevel), first);
        EXPECT_EQ(peekWord(kP2Profile + kProfileLevel), second);
    }
}

}  // namespace
}  // namespace frontendtest
