// The shop's actions: the dispatch of the chosen item and the purchases with their caps, prices
// and refusals; a player's pending death and the pricing of the standard-upgrade bundle.
//
// Steps at odd addresses stand for instructions whose own address is not known.
#include <cstdint>

#include "game/party/party.h"
#include "game/party/party_ops.h"
#include "game/party/party_vars.h"
#include "runtime/ops.h"
#include "runtime/routine.h"

namespace game::party {

using namespace Sim68k;

namespace {
// Absolute ceilings, separate from the caps a level sets in the profile. The refusals test for
// equality, so they rely on a stat climbing to its ceiling without ever starting above it.
constexpr uint8_t kEnergyLimit = 100;
constexpr uint8_t kEnergyStep = 5;
constexpr uint16_t kStatLimit = 10;
constexpr uint8_t kChargeLimit = 6;
constexpr uint16_t kLivesLimit = 31;
constexpr uint16_t kRefusedEffect = 40;
constexpr uint16_t kNoMoneyMessage = 19;
constexpr uint16_t kRefusedMessage = 20;
// Subtracting the group's first item number turns a menu item into an entry index: item 14 is
// entry 2 of the offers, item 18 entry 2 of the owned slots.
constexpr uint16_t kFirstOfferItem = 12;
constexpr uint16_t kFirstOwnedItem = 16;
}  // namespace

// The price of item D0/4 from the price list into D0 (D7 keeps 4c); a zero price is refused.
#define SHOP_PRICE(pc)                                                                   \
    VX_STEP(pc) {                                                                        \
        moveaL(var(kCharacterTables), A(0));                                             \
        addaWImm(kShopPrices, A(0));                                                     \
        moveL(D(0).getLong(), D(7));                                                     \
    }                                                                                    \
    VX_STEP((pc) + 2) { moveLEa(eaIndexWord(A(0), 0, D(0).getLong()), D(0)); }           \
    VX_STEP((pc) + 4) { if (branchTaken(kEQ)) VX_JUMP(entry::kShowRefusedMessage); }

// Pays D0; money short ends in the no-money tail.
#define SHOP_PAY(pc)                                                                     \
    VX_STEP(pc) { VX_CALL(entry::kSpendMoney); }                                         \
    VX_STEP((pc) + 2) { if (branchTaken(kMI)) VX_JUMP(entry::kShowNoMoneyMessage); }

// A dry run stops here, the price paid.
#define SHOP_DRY_RUN_ENDS(pc)                                                            \
    VX_STEP(pc) { btstB(kDryRunBit, var(kMenuFlags)); }                                  \
    VX_STEP((pc) + 2) { if (branchTaken(kNE)) VX_RETURN; }

// A host service whose base register is `base`, saved around the call.
#define SHOP_SERVICE(pc, base, slot)                                                     \
    VX_STEP(pc) { movemLPredec(only(A(base)), sp()); }                                   \
    VX_STEP((pc) + 2) { moveaL(eaAbsLong(kServiceBase3), A(base)); }                     \
    VX_STEP((pc) + 4) { jsrEa(eaDisp16(A(base), serviceDisplacement(slot))); }           \
    VX_STEP((pc) + 6) { movemLPostinc(sp(), only(A(base))); }

// Takes the entity in A6. Without the pending bit nothing happens; with it, one life goes unless
// this death was already charged, and energy is refilled to the profile's maximum in either case.
// The pending bit stays set, so the life-taken bit is what keeps a second call from charging
// again. A4 is saved because callers keep the shopper's profile there.
void applyPendingDeath(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x87578) { btstB(kPendingBit, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x8757B) { if (branchTaken(kEQ)) VX_RETURN; }
    VX_STEP(0x8757D) { movemLPredec(only(A(4)), sp()); }
    VX_STEP(0x8757F) { lea(var(kPlayer1Profile), A(4)); }
    VX_STEP(0x87581) {
        moveq(0, D(0));
        moveBEa(eaDisp16(A(6), kEntitySide), D(0));
        andWImm(1, D(0));
    }
    VX_STEP(0x87583) { if (branchTaken(kEQ)) VX_JUMP(0x87587); }
    VX_STEP(0x87585) { lea(var(kPlayer2Profile), A(4)); }
    // The life for this death is taken once.
    VX_STEP(0x87587) { bsetB(kLifeTakenBit, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x87589) { if (branchTaken(kNE)) VX_JUMP(0x87599); }
    // Lives are words, so the side is doubled into a byte offset. The +1 in the next step picks
    // the low byte of the big-endian word: side 1 gives offset 2 and changes the byte at
    // kPlayerLives + 3.
    VX_STEP(0x8758B) {
        moveq(0, D(3));
        moveBEa(eaDisp16(A(6), kEntitySide), D(3));
        andBImm(3, D(3));
        addBEa(D(3), D(3));
    }
    VX_STEP(0x8758D) { subqB(1, eaIndexWord(A(5), kPlayerLives + 1, D(3).getLong())); }
    SHOP_SERVICE(0x8758F, 4, kSvcCountDeath)
    VX_STEP(0x87599) { moveBEa(eaDisp16(A(4), kProfileMaxEnergy + 1), eaDisp16(A(6), kEntityEnergy)); }
    VX_STEP(0x8759B) { movemLPostinc(sp(), only(A(4))); }
    VX_STEP(0x8759D) { VX_RETURN; }
    VX_END;
}

// The four standard purchases as a silent dry run: what they took is the bundle's price; money,
// level and deficit are put back.
void priceStandardUpgrades(uint32_t entryAddress) {
    // Expects the profile in A4 and the entity in A6, as the purchases do. The purchases really
    // take money from the profile, and the drop is the price. With 1000 at the start, a level at
    // 300, energy at 200 and the other two refused, 500 is left and the bundle costs 500. If all
    // four are refused the price is 0, which buyStandardUpgrades turns down.
    VX_BEGIN(entryAddress);
    VX_STEP(0x875CC) { moveaL(A(4), A(1)); }
    // The four saved values come off the stack in reverse order: deficit, level, A1, then money. A
    // push added here needs its matching pop in the right place below.
    VX_STEP(0x875CF) { moveLEa(eaDisp16(A(4), kProfileMoney), pushL()); }
    VX_STEP(0x875D1) { moveL(A(1).getLong(), pushL()); }
    VX_STEP(0x875D3) { moveWEa(eaDisp16(A(4), kProfileLevel), pushW()); }
    VX_STEP(0x875D5) { moveWEa(eaDisp16(A(4), kProfilePowerDeficit), pushW()); }
    // Both bits are needed: the dry run stops each purchase before it changes the entity, and the
    // no-message bit keeps a refusal from queuing its sound and text.
    VX_STEP(0x875D7) { orBImm((1u << kDryRunBit) | (1u << kNoMessageBit), var(kMenuFlags)); }
    // The purchases take the item number times four in D0, as runShopAction passes it: 16, 20, 24
    // and 28 are items 4 to 7. D0 is reloaded each time because SHOP_PRICE overwrites it with the
    // price.
    VX_STEP(0x875D9) { moveq(16, D(0)); }
    VX_STEP(0x875DB) { VX_CALL(entry::kBuyCharacterLevel); }
    VX_STEP(0x875DD) { moveq(20, D(0)); }
    VX_STEP(0x875DF) { VX_CALL(entry::kBuyEnergyUpgrade); }
    VX_STEP(0x875E1) { moveq(24, D(0)); }
    VX_STEP(0x875E3) { VX_CALL(entry::kBuySpeedUpgrade); }
    VX_STEP(0x875E5) { moveq(28, D(0)); }
    VX_STEP(0x875E7) { VX_CALL(entry::kBuyPartnerSkill); }
    VX_STEP(0x875E9) { andBImm(~((1u << kDryRunBit) | (1u << kNoMessageBit)) & 0xFF, var(kMenuFlags)); }
    // The dry run of the level purchase has raised the level and set the caps for it. Level and
    // deficit go back first, so that the caps call that follows works from the restored level.
    VX_STEP(0x875EB) { moveWEa(popW(), eaDisp16(A(4), kProfilePowerDeficit)); }
    VX_STEP(0x875ED) { moveWEa(popW(), eaDisp16(A(4), kProfileLevel)); }
    VX_STEP(0x875EF) { VX_CALL(entry::kSetUpgradeCaps); }
    VX_STEP(0x875F1) { VX_CALL(entry::kRefreshShopItemTables); }
    VX_STEP(0x875F3) { moveaL(popL(), A(1)); }
    // Reads the saved money without popping it, since it is needed twice: here to work out what
    // was spent, and two steps on to restore the profile.
    VX_STEP(0x875F5) { moveLEa(eaIndirect(sp()), D(0)); }
    VX_STEP(0x875F7) { subLEa(eaDisp16(A(4), kProfileMoney), D(0)); }
    VX_STEP(0x875F9) { moveLEa(popL(), eaDisp16(A(4), kProfileMoney)); }
    VX_STEP(0x875FB) { moveaL(var(kCharacterTables), A(0)); }
    // Offset 358 is item 8's place in the price list, 326 + 4 * 8, so the bundle's price is then
    // found like that of other items.
    VX_STEP(0x875FD) { lea(eaDisp16(A(0), kStandardUpgradesPrice), A(0)); }
    VX_STEP(0x875FF) { moveL(D(0).getLong(), eaIndirect(A(0))); }
    VX_STEP(0x87601) { VX_RETURN; }
    VX_END;
}

// Item menuChosenItem through the current action table; 0 dispatches through entry 0.
void runShopAction(uint32_t entryAddress) {
    // The action is jumped to, not called, so its return goes straight back to this routine's
    // caller. It receives the item number times four in D0.
    VX_BEGIN(entryAddress);
    VX_STEP(0x87F46) { moveWEa(var(kMenuChosenItem), D(0)); }
    // Cleared before the dispatch, so one choice runs its action once; the next pass finds 0
    // unless the menu has chosen again.
    VX_STEP(0x87F49) { clrW(var(kMenuChosenItem)); }
    VX_STEP(0x87F4B) {
        // Two doublings give the offset of a long in the table: item 5 becomes 20, which is also
        // the offset the purchases use in the price list.
        addWEa(D(0), D(0));
        addWEa(D(0), D(0));
    }
    VX_STEP(0x87F4D) { moveaL(var(kMenuActionTable), A(0)); }
    VX_STEP(0x87F4F) { moveaL(eaIndexWord(A(0), 0, D(0).getLong()), A(0)); }
    VX_STEP(0x87F51) { VX_JUMP(A(0).getLong()); }
    VX_END;
}

// Item 8: the four standard purchases for real, each on its own tests and money, silently.
void buyStandardUpgrades(uint32_t entryAddress) {
    // The bundle's price serves only as a gate and is not paid here: zero means the pricing found
    // nothing to buy. Each purchase then pays for itself, and one that is refused or too dear does
    // not stop those after it.
    VX_BEGIN(entryAddress);
    VX_STEP(0x87FB8) { moveaL(var(kCharacterTables), A(0)); }
    VX_STEP(0x87FBB) { tstL(eaDisp16(A(0), kStandardUpgradesPrice)); }
    VX_STEP(0x87FBD) { if (branchTaken(kEQ)) VX_JUMP(entry::kShowRefusedMessage); }
    VX_STEP(0x87FBF) { bsetB(kNoMessageBit, var(kMenuFlags)); }
    // The level comes first because it moves the caps that the energy, speed and skill purchases
    // test. The pricing uses the same order, and the two must stay alike for the shown price to
    // match what is taken.
    VX_STEP(0x87FC1) { moveq(16, D(0)); }
    VX_STEP(0x87FC3) { VX_CALL(entry::kBuyCharacterLevel); }
    VX_STEP(0x87FC5) { moveq(20, D(0)); }
    VX_STEP(0x87FC7) { VX_CALL(entry::kBuyEnergyUpgrade); }
    VX_STEP(0x87FC9) { moveq(24, D(0)); }
    VX_STEP(0x87FCB) { VX_CALL(entry::kBuySpeedUpgrade); }
    VX_STEP(0x87FCD) { moveq(28, D(0)); }
    VX_STEP(0x87FCF) { VX_CALL(entry::kBuyPartnerSkill); }
    // The no-message bit must be cleared on the way out, or later refusals of single items would
    // stay silent.
    VX_STEP(0x87FD1) { andBImm(~((1u << kDryRunBit) | (1u << kNoMessageBit)) & 0xFF, var(kMenuFlags)); }
    VX_STEP(0x87FD3) { VX_RETURN; }
    VX_END;
}

// The partner pays what it can of the price, the shopper the rest; the partner comes back down
// and pending with its life already taken, so its respawn costs nothing.
void revivePartner(uint32_t entryAddress) {
    // Starts with the shopper's profile in A4 and entity in A6, and restores both. For a price of
    // 500 and a partner with 300, the partner pays 300 and the shopper the remaining 200.
    VX_BEGIN(entryAddress);
    VX_STEP(0x87FF2) { movemLPredec(only(A(4)), sp()); }
    VX_STEP(0x87FF5) { lea(var(kPlayer1Profile), A(1)); }
    // If the shopper is not player 1, the partner is, and A1 already points to the right profile;
    // otherwise A1 moves on to player 2's.
    VX_STEP(0x87FF7) { cmpaLImm(A(1).getLong(), A(4)); }
    VX_STEP(0x87FF9) { if (branchTaken(kNE)) VX_JUMP(0x87FFF); }
    VX_STEP(0x87FFB) { lea(var(kPlayer2Profile), A(1)); }
    VX_STEP(0x87FFF) { moveaL(A(1), A(4)); }
    // D0 still holds the item number times four here, so its low byte serves as a nonzero exit
    // request. This must come before D0 is loaded with the price.
    VX_STEP(0x88001) { moveB(D(0).getByte(), var(kMenuExitRequest)); }
    VX_STEP(0x88003) { moveaL(var(kPriceAndTitleDataPtr), A(0)); }
    VX_STEP(0x88005) { moveLEa(eaIndirect(A(0)), D(0)); }
    // The countdown starts at the partner's money when that is below the price: the first
    // payment it reaches is the same, without a call per unit of the difference.
    VX_STEP(0x88007) { cmpLEa(eaDisp16(A(4), kProfileMoney), D(0)); }
    VX_STEP(0x88009) { if (branchTaken(kLS)) VX_JUMP(0x8800D); }
    VX_STEP(0x8800B) { moveLEa(eaDisp16(A(4), kProfileMoney), D(0)); }
    // Balances the subtraction at the top of the loop, so the first attempt is for the full
    // starting amount. Each failed payment then retries with one less.
    VX_STEP(0x8800D) { addqL(1, D(0)); }
    VX_STEP(0x8800F) { subqL(1, D(0)); }
    VX_STEP(0x88011) { VX_CALL(entry::kSpendMoney); }
    VX_STEP(0x88013) { if (branchTaken(kMI)) VX_JUMP(0x8800F); }
    // The shopper's profile has to be back in A4 before the second payment, because kSpendMoney
    // charges the profile in A4.
    VX_STEP(0x88015) { movemLPostinc(sp(), only(A(4))); }
    VX_STEP(0x88017) { moveaL(var(kPriceAndTitleDataPtr), A(0)); }
    VX_STEP(0x88019) { moveLEa(eaIndirect(A(0)), D(1)); }
    // D0 is what the partner paid, so this relies on kSpendMoney leaving D0 alone. A remainder of
    // zero skips the shopper's payment.
    VX_STEP(0x8801B) { subLEa(D(0), D(1)); }
    VX_STEP(0x8801D) { if (branchTaken(kEQ)) VX_JUMP(0x88023); }
    VX_STEP(0x8801F) { moveL(D(1).getLong(), D(0)); }
    VX_STEP(0x88021) { VX_CALL(entry::kSpendMoney); }
    // The partner's lives word and entity.
    VX_STEP(0x88023) { movemLPredec(only(A(6)), sp()); }
    VX_STEP(0x88025) { lea(var(kPlayerLives), A(1)); }
    VX_STEP(0x88027) { lea(var(kPlayer1Entity), A(0)); }
    // Works out the partner again, this time from the entity: a shopper who is player 1 leads to
    // player 2's lives word and entity, otherwise to player 1's. A1 and A6 must name the same
    // player for addLifeWithRevive.
    VX_STEP(0x88029) { cmpaLImm(A(0).getLong(), A(6)); }
    VX_STEP(0x8802B) { if (branchTaken(kEQ)) VX_JUMP(0x88031); }
    VX_STEP(0x8802D) { moveaL(A(0), A(6)); }
    VX_STEP(0x8802F) { VX_JUMP(0x88035); }
    VX_STEP(0x88031) { lea(var(kPlayerLives + 2), A(1)); }
    VX_STEP(0x88033) { lea(var(kPlayer2Entity), A(6)); }
    SHOP_SERVICE(0x88035, 4, kSvcPlayerRevived)
    VX_STEP(0x8803D) { VX_CALL(entry::kAddLifeWithRevive); }
    // Set after the life is added, because applyPendingDeath has to see the bit's earlier state
    // inside addLifeWithRevive. With both bits set, a later applyPendingDeath refills the energy
    // and takes no life.
    VX_STEP(0x8803F) { bsetB(kLifeTakenBit, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x88041) { bsetB(kPendingBit, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x88043) { movemLPostinc(sp(), only(A(6))); }
    VX_STEP(0x88045) { VX_RETURN; }
    VX_END;
}

// Item 4: a dry run still raises the level, so the later purchases see the next level's caps.
void buyCharacterLevel(uint32_t entryAddress) {
    // Refused once the level equals the unlocked level. The test is for equality, so the level
    // must not be above the unlocked one on entry.
    VX_BEGIN(entryAddress);
    VX_STEP(0x88072) { moveWEa(eaDisp16(A(4), kProfileLevel), D(1)); }
    VX_STEP(0x88075) { cmpWEa(eaDisp16(A(4), kProfileUnlockedLevel), D(1)); }
    VX_STEP(0x88077) { if (branchTaken(kEQ)) VX_JUMP(entry::kShowRefusedMessage); }
    SHOP_PRICE(0x88079)
    SHOP_PAY(0x8807F)
    VX_STEP(0x88083) { addqW(1, eaDisp16(A(4), kProfileLevel)); }
    // Done before the dry-run test, so the caps move during pricing too; priceStandardUpgrades
    // undoes this by restoring the level and setting the caps again. The host's goal and the table
    // refresh follow only in a real purchase.
    VX_STEP(0x88085) { VX_CALL(entry::kSetUpgradeCaps); }
    SHOP_DRY_RUN_ENDS(0x88087)
    SHOP_SERVICE(0x8808B, 3, kSvcLevelCapGoal)
    VX_STEP(0x88093) { VX_CALL(entry::kRefreshShopItemTables); }
    VX_STEP(0x88095) { VX_RETURN; }
    VX_END;
}

// When run through runShopAction, D0 is the item number times four, so a small nonzero item leaves
// a nonzero exit request.
void leaveShop(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x880BE) { moveB(D(0).getByte(), var(kMenuExitRequest)); }
    VX_STEP(0x880C1) { VX_RETURN; }
    VX_END;
}

// Item 7: only for a computer partner.
void buyPartnerSkill(uint32_t entryAddress) {
    // Skill belongs to the entity in A6, its cap to the profile in A4. Refusals come before the
    // payment, so a refused purchase costs nothing.
    VX_BEGIN(entryAddress);
    VX_STEP(0x880C6) { cmpWImm(kPartnerControlMode, eaDisp16(A(6), kEntityControlMode)); }
    VX_STEP(0x880C9) { if (branchTaken(kNE)) VX_JUMP(entry::kShowRefusedMessage); }
    VX_STEP(0x880CB) { moveWEa(eaDisp16(A(6), kEntityAiLevel), D(1)); }
    VX_STEP(0x880CD) { cmpWImm(kStatLimit, D(1)); }
    VX_STEP(0x880CF) { if (branchTaken(kEQ)) VX_JUMP(entry::kShowRefusedMessage); }
    VX_STEP(0x880D1) { cmpWEa(eaDisp16(A(4), kProfileMaxAiLevel), D(1)); }
    VX_STEP(0x880D3) { if (branchTaken(kEQ)) VX_JUMP(entry::kShowRefusedMessage); }
    SHOP_PRICE(0x880D5)
    SHOP_PAY(0x880DB)
    SHOP_DRY_RUN_ENDS(0x880DF)
    VX_STEP(0x880E3) { addqW(1, eaDisp16(A(6), kEntityAiLevel)); }
    VX_STEP(0x880E5) { VX_RETURN; }
    VX_END;
}

// Item 6: the host hears of every purchase and decides whether the cap was reached.
void buySpeedUpgrade(uint32_t entryAddress) {
    // With speed 6 and a cap of 7, one purchase succeeds and the next is refused until a new level
    // raises the cap. At 10 it is refused whatever the cap.
    VX_BEGIN(entryAddress);
    VX_STEP(0x88106) { moveWEa(eaDisp16(A(6), kEntitySpeed), D(1)); }
    VX_STEP(0x88109) { cmpWImm(kStatLimit, D(1)); }
    VX_STEP(0x8810B) { if (branchTaken(kEQ)) VX_JUMP(entry::kShowRefusedMessage); }
    VX_STEP(0x8810D) { cmpWEa(eaDisp16(A(4), kProfileMaxSpeed), D(1)); }
    VX_STEP(0x8810F) { if (branchTaken(kEQ)) VX_JUMP(entry::kShowRefusedMessage); }
    SHOP_PRICE(0x88111)
    SHOP_PAY(0x88117)
    SHOP_DRY_RUN_ENDS(0x8811B)
    VX_STEP(0x8811F) { addqW(1, eaDisp16(A(6), kEntitySpeed)); }
    SHOP_SERVICE(0x88121, 3, kSvcSpeedCapGoal)
    VX_STEP(0x88129) { VX_RETURN; }
    VX_END;
}

// Item 5: five points, never past 100, and cut back to the level's cap.
void buyEnergyUpgrade(uint32_t entryAddress) {
    // With a cap of 62, energy 50 becomes 55 and the routine ends there; energy 60 becomes 65, is
    // cut to 62, and the host is told that the cap was reached.
    VX_BEGIN(entryAddress);
    VX_STEP(0x88150) {
        // Energy is a byte in the entity but its maximum is a word in the profile, so D1 is
        // cleared first to make the word comparison valid.
        moveq(0, D(1));
        moveBEa(eaDisp16(A(6), kEntityEnergy), D(1));
    }
    VX_STEP(0x88153) { cmpBImm(kEnergyLimit, D(1)); }
    VX_STEP(0x88155) { if (branchTaken(kEQ)) VX_JUMP(entry::kShowRefusedMessage); }
    VX_STEP(0x88157) { cmpWEa(eaDisp16(A(4), kProfileMaxEnergy), D(1)); }
    VX_STEP(0x88159) { if (branchTaken(kEQ)) VX_JUMP(entry::kShowRefusedMessage); }
    SHOP_PRICE(0x8815B)
    SHOP_PAY(0x88161)
    SHOP_DRY_RUN_ENDS(0x88165)
    VX_STEP(0x88169) { addqB(kEnergyStep, eaDisp16(A(6), kEntityEnergy)); }
    VX_STEP(0x8816B) { cmpBImm(kEnergyLimit, eaDisp16(A(6), kEntityEnergy)); }
    // Carry set means below 100 as an unsigned byte. From 98 the step gives 103, which is set to
    // 100 before the level's cap is applied.
    VX_STEP(0x8816D) { if (branchTaken(kCS)) VX_JUMP(0x88171); }
    VX_STEP(0x8816F) { moveBImm(kEnergyLimit, eaDisp16(A(6), kEntityEnergy)); }
    VX_STEP(0x88171) {
        moveq(0, D(1));
        moveBEa(eaDisp16(A(6), kEntityEnergy), D(1));
    }
    VX_STEP(0x88173) { cmpWEa(eaDisp16(A(4), kProfileMaxEnergy), D(1)); }
    VX_STEP(0x88175) { if (branchTaken(kCS)) VX_RETURN; }
    // Reached when energy is at or above the cap. The low byte of the big-endian maximum is
    // copied, and only on this path does the host service run.
    VX_STEP(0x88177) { moveBEa(eaDisp16(A(4), kProfileMaxEnergy + 1), eaDisp16(A(6), kEntityEnergy)); }
    SHOP_SERVICE(0x88179, 3, kSvcEnergyCapGoal)
    VX_STEP(0x88181) { VX_RETURN; }
    VX_END;
}

// Buys back one point of power at a time: each purchase adds one to the entity's weapon power and
// takes one from the profile's deficit. It is refused when the deficit is zero or the power is at
// its maximum. There is no dry-run test because the bundle pricing does not call it.
void buyWeaponPower(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x881C0) { tstW(eaDisp16(A(4), kProfilePowerDeficit)); }
    VX_STEP(0x881C3) { if (branchTaken(kEQ)) VX_JUMP(entry::kShowRefusedMessage); }
    VX_STEP(0x881C5) { moveWEa(eaDisp16(A(6), kEntityWeaponPower), D(1)); }
    VX_STEP(0x881C7) { cmpWEa(eaDisp16(A(4), kProfileMaxWeaponPower), D(1)); }
    VX_STEP(0x881C9) { if (branchTaken(kEQ)) VX_JUMP(entry::kShowRefusedMessage); }
    SHOP_PRICE(0x881CB)
    SHOP_PAY(0x881D1)
    VX_STEP(0x881D5) { addqW(1, eaDisp16(A(6), kEntityWeaponPower)); }
    VX_STEP(0x881D7) { subqW(1, eaDisp16(A(4), kProfilePowerDeficit)); }
    VX_STEP(0x881D9) { VX_RETURN; }
    VX_END;
}

// The sixth charge can still be bought; with six held the item is refused before any price is
// read.
void buySpecialCharge(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    VX_STEP(0x881F2) { cmpBImm(kChargeLimit, eaDisp16(A(6), kEntitySpecialCharges)); }
    VX_STEP(0x881F5) { if (branchTaken(kEQ)) VX_JUMP(entry::kShowRefusedMessage); }
    SHOP_PRICE(0x881F7)
    SHOP_PAY(0x881FD)
    VX_STEP(0x88201) { addqB(1, eaDisp16(A(6), kEntitySpecialCharges)); }
    VX_STEP(0x88203) { VX_RETURN; }
    VX_END;
}

// Items 12-15: the offered special into the first empty slot, or over slot 3 when all are taken.
void buySpecialPower(uint32_t entryAddress) {
    // Payment comes before the slot search, which cannot fail, so no path takes the money without
    // storing the special. D7 must survive kSpendMoney, since the item number is recovered from
    // it.
    VX_BEGIN(entryAddress);
    SHOP_PRICE(0x88218)
    SHOP_PAY(0x8821F)
    VX_STEP(0x88223) { lea(eaDisp16(A(4), kProfileSpecialSlots), A(3)); }
    // Turns the item back into a list offset: for item 13, D7 is 52, which gives 13, then entry 1,
    // then byte 12, the second offer's frame word. The low byte of that word is what goes into the
    // slot.
    VX_STEP(0x88225) {
        moveW(D(7).getWord(), D(1));
        lsrW(2, D(1));
        subWImm(kFirstOfferItem, D(1));
        muluW(kShopEntryBytes, D(1));
    }
    VX_STEP(0x88227) {
        lea(eaAbsLong(kShopSpecialOfferFrames), A(0));
        moveWEa(eaIndexWord(A(0), 0, D(1).getLong()), D(0));
    }
    // The counter of 2 gives three tests, slots 0 to 2. If all are taken, the loop ends with A3 on
    // slot 3, which is written without a test whether it is empty or not.
    VX_STEP(0x88229) { moveq(2, D(2)); }
    VX_STEP(0x8822B) { tstB(eaIndirect(A(3))); }
    VX_STEP(0x8822D) { if (branchTaken(kEQ)) VX_JUMP(0x88235); }
    VX_STEP(0x8822F) { addqL(1, A(3)); }
    VX_STEP(0x88231) { if (dbcc(kF, D(2))) VX_JUMP(0x8822B); }
    VX_STEP(0x88235) { moveB(D(0).getByte(), eaIndirect(A(3))); }
    // The owned specials have changed, so the item tables are refreshed before the price digits
    // are formatted.
    VX_STEP(0x88237) { VX_CALL(entry::kRefreshShopItemTables); }
    VX_STEP(0x88239) { VX_CALL(entry::kFormatPriceDigits); }
    VX_STEP(0x8823B) { VX_RETURN; }
    VX_END;
}

// A price of 0 gives the life for nothing.
void buyExtraLife(uint32_t entryAddress) {
    // The lives word is reached through kShopLivesPointer, so the same code serves whichever
    // player's word the pointer names. At 31 lives the item is refused.
    VX_BEGIN(entryAddress);
    VX_STEP(0x8825C) { moveaL(var(kShopLivesPointer), A(0)); }
    VX_STEP(0x8825F) { cmpWImm(kLivesLimit, eaIndirect(A(0))); }
    VX_STEP(0x88261) { if (branchTaken(kEQ)) VX_JUMP(entry::kShowRefusedMessage); }
    // Written out instead of using SHOP_PRICE, whose refusal of a zero price would block the free
    // life.
    VX_STEP(0x88263) {
        moveaL(var(kCharacterTables), A(0));
        addaWImm(kShopPrices, A(0));
        moveL(D(0).getLong(), D(7));
    }
    VX_STEP(0x88265) { moveLEa(eaIndexWord(A(0), 0, D(0).getLong()), D(0)); }
    SHOP_PAY(0x88267)
    VX_STEP(0x8826B) { moveaL(var(kShopLivesPointer), A(0)); }
    VX_STEP(0x8826D) { addqW(1, eaIndirect(A(0))); }
    VX_STEP(0x8826F) { VX_RETURN; }
    VX_END;
}

// A1 a lives word, A6 its player: a second life while down takes the pending one at once.
void addLifeWithRevive(uint32_t entryAddress) {
    // From 0 lives the count becomes 1 and the routine ends. From 1 it becomes 2, and
    // applyPendingDeath takes one back if this death is not yet charged, leaving 1 and full
    // energy.
    VX_BEGIN(entryAddress);
    VX_STEP(0x88280) { addqW(1, eaIndirect(A(1))); }
    VX_STEP(0x88283) { cmpWImm(2, eaIndirect(A(1))); }
    VX_STEP(0x88285) { if (branchTaken(kNE)) VX_RETURN; }
    // Set here because applyPendingDeath returns at once without it.
    VX_STEP(0x88287) { bsetB(kPendingBit, eaDisp16(A(6), kEntityDrawFlags)); }
    VX_STEP(0x88289) { VX_CALL(entry::kApplyPendingDeath); }
    VX_STEP(0x8828B) { VX_RETURN; }
    VX_END;
}

// Purchases jump to these tails, so the return goes to whoever ran the purchase. With the
// no-message bit set nothing is written, which keeps the bundle and its pricing silent. Otherwise
// the sound is queued, and the message number is stored before the timer that makes it show.
#define SHOP_REFUSAL(pc, message)                                                        \
    VX_STEP(pc) { btstB(kNoMessageBit, var(kMenuFlags)); }                               \
    VX_STEP((pc) + 3) { if (branchTaken(kNE)) VX_RETURN; }                               \
    VX_STEP((pc) + 5) { moveWImm(kRefusedEffect, var(kPresentationScratch)); }           \
    VX_STEP((pc) + 7) { moveWImm(message, var(kMenuMessageNumber)); }                    \
    VX_STEP((pc) + 9) { moveBImm(kMenuMessageStart, var(kMenuMessageTimer)); }           \
    VX_STEP((pc) + 11) { VX_RETURN; }

// Reached from SHOP_PAY when kSpendMoney reports a negative result; the purchase ends before it
// changes any stat.
void showNoMoneyMessage(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    SHOP_REFUSAL(0x88296, kNoMoneyMessage)
    VX_END;
}

// Shared by the purchases for a stat at its limit or cap, a zero price, or an item that does not
// apply.
void showRefusedMessage(uint32_t entryAddress) {
    VX_BEGIN(entryAddress);
    SHOP_REFUSAL(0x882B4, kRefusedMessage)
    VX_END;
}

// Items 16-19: an empty slot changes nothing.
void selectOwnedSpecial(uint32_t entryAddress) {
    // Selecting is free, so no price is read. D0 holds the item number times four: 68 is item 17,
    // entry 1, byte 12 in the slot list.
    VX_BEGIN(entryAddress);
    VX_STEP(0x882D2) {
        moveW(D(0).getWord(), D(1));
        lsrW(2, D(1));
        subWImm(kFirstOwnedItem, D(1));
        muluW(kShopEntryBytes, D(1));
    }
    VX_STEP(0x882D5) {
        lea(eaAbsLong(kShopSpecialSlotFrames), A(0));
        moveWEa(eaIndexWord(A(0), 0, D(1).getLong()), D(0));
    }
    // Tests the flags left by loading the frame word, so no instruction that changes them may come
    // in between. Zero marks an empty slot, and the earlier selection stays.
    VX_STEP(0x882D7) { if (branchTaken(kEQ)) VX_RETURN; }
    VX_STEP(0x882D9) { moveW(D(0).getWord(), eaDisp16(A(4), kProfileSelectedSpecial)); }
    VX_STEP(0x882DB) { VX_RETURN; }
    VX_END;
}

}  // namespace game::party
