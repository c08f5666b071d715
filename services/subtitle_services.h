// The services through which the game says what it shows or plays, each turned into subtitle ids
// for the subtitle queue. The queue itself tests the user's subtitle option, and ignores ids that
// "subtitles.bin" has no entry for. All run on the game thread.
#pragma once

#include <cstdint>

namespace services {

// Shown when the password screen opens.
inline constexpr int32_t kPasswordEntrySubtitle = 132;
// Where the password grid's cursor rests when the hint is to show.
inline constexpr uint16_t kPasswordHintX = 236;
inline constexpr uint16_t kPasswordHintY = 116;

// The shop caption seen last, or -1 (at start and after any title that is not a caption). Kept
// while subtitles are off, so turning them on does not repeat a caption that is still up.
extern int32_t lastShopCaption;

// The subtitle of a sound effect, or -1 when it has none.
int32_t sampleSubtitle(uint16_t effect);
// The subtitle of a shop caption address, or -1 when the address is no caption.
int32_t shopCaptionSubtitle(uint32_t caption);

// Queues `id`, clearing what is shown and queued first when asked. Nothing without the subtitle
// service; the option and the id's entry are tested by the queue.
void showGameSubtitle(int32_t id, bool clearFirst);

void svcShowSubtitle(uint32_t entry);          // 10: D0.w id, D0 bit 16 set queues behind
void svcSampleSubtitle(uint32_t entry);        // 11: D1.w sound-effect number
void svcTextPageSubtitle(uint32_t entry);      // 17: A0 the text page
void svcIntroPictureSubtitle(uint32_t entry);  // 18: A6 the intro script's command
void svcShopCaptionSubtitle(uint32_t entry);   // 21: A3 the caption
void svcPasswordCursorMoved(uint32_t entry);   // 59: D6.w, D7.w the cursor

// Back to the state at start.
void resetSubtitleServices();

}  // namespace services
