/*
 * Converts the settings record to a fixed little-endian byte image and back, and carries that
 * image to and from cloud storage. Construction loads the record, or resets and saves it when
 * loading fails, and only then passes the language tag to the selector. Loading starts from the
 * image of the defaults and lays the file over it, so fileImage and applyFileImage must agree on
 * every offset.
 */
#include "app/options.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "online/service.h"
#include "online/steam_manager.h"
#include "text/localisation.h"

Options* currentOptions = nullptr;

namespace {

constexpr char kMagic[4] = {'Q', 'V', 'O', 'P'};
// The magic and the version: a file shorter than these cannot be a record.
constexpr size_t kHeaderSize = 8;

// languageTag() reads the localisation's table: one tag per language index.
static_assert(std::size(kLanguageTags) == Options::kLanguageCount);

void putLittle32(uint8_t* p, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// Each byte is widened to unsigned before its shift: a top byte of 0x80 or more would otherwise be
// shifted into an int's sign bit.
int32_t getLittle32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
                                (uint32_t{p[3]} << 24));
}

bool validLanguage(int32_t index) { return index >= 0 && index < Options::kLanguageCount; }

}  // namespace

std::u16string_view languageTag(int32_t index) {
    return kLanguageTags[validLanguage(index) ? index : 0];
}

Options::Options(LanguageSelector selectLanguage) : selectLanguage_(std::move(selectLanguage)) {
    // A failed load may have left the file's values in the record, so every field is reset before
    // the save.
    if (!loadOptions()) {
        setDefaults();
        saveOptions();
    }
    if (selectLanguage_) selectLanguage_(languageTag(languageIndex));
}

void Options::setDefaults() {
    std::memcpy(magic, kMagic, sizeof magic);
    version = kVersion;
    languageIndex = 0;
    fullscreen = false;
    visualEnhancements = true;
    movement360 = true;
    altRToggle = true;
    subtitlesEnabled = false;
    std::memset(reserved, 0, sizeof reserved);
    windowScale = 2;
}

// Bytes 17 to 19 carry the reserved bytes through unchanged, which puts windowScale at 20 and the
// end at 24.
std::array<uint8_t, Options::kFileSize> Options::fileImage() const {
    std::array<uint8_t, kFileSize> image{};
    std::memcpy(image.data(), magic, sizeof magic);
    putLittle32(image.data() + 4, version);
    putLittle32(image.data() + 8, languageIndex);
    image[12] = fullscreen ? 1 : 0;
    image[13] = visualEnhancements ? 1 : 0;
    image[14] = movement360 ? 1 : 0;
    image[15] = altRToggle ? 1 : 0;
    image[16] = subtitlesEnabled ? 1 : 0;
    std::memcpy(image.data() + 17, reserved, sizeof reserved);
    putLittle32(image.data() + 20, windowScale);
    return image;
}

void Options::applyFileImage(const std::array<uint8_t, kFileSize>& image) {
    std::memcpy(magic, image.data(), sizeof magic);
    version = getLittle32(image.data() + 4);
    languageIndex = getLittle32(image.data() + 8);
    fullscreen = image[12] != 0;
    visualEnhancements = image[13] != 0;
    movement360 = image[14] != 0;
    altRToggle = image[15] != 0;
    subtitlesEnabled = image[16] != 0;
    std::memcpy(reserved, image.data() + 17, sizeof reserved);
    windowScale = getLittle32(image.data() + 20);
}

bool Options::loadOptions() {
    std::vector<uint8_t> file;
    if (!readCloudFile(kFileName, file)) return false;
    // A short file keeps the defaults for the fields past its end.
    setDefaults();
    // A 14-byte file, for example, sets the fields up to visualEnhancements and leaves movement360
    // on and windowScale at 2. Bytes past 24 are ignored.
    std::array<uint8_t, kFileSize> image = fileImage();
    std::copy_n(file.begin(), std::min(file.size(), kFileSize), image.begin());
    applyFileImage(image);
    // The tag table has seven entries; any other index would select nothing sensible.
    if (!validLanguage(languageIndex)) languageIndex = 0;
    // The size must be tested too: the defaults already supply a good magic and version, so an
    // empty file would otherwise pass as a valid record.
    return file.size() >= kHeaderSize && std::memcmp(magic, kMagic, sizeof magic) == 0 &&
           version == kVersion;
}

bool Options::saveOptions() const {
    const std::array<uint8_t, kFileSize> image = fileImage();
    return online::service().fileWrite(kFileName, image.data(), image.size());
}

void Options::setSubtitleLanguage(int32_t index) {
    if (index == languageIndex || !validLanguage(index)) return;
    languageIndex = index;
    if (selectLanguage_) selectLanguage_(languageTag(languageIndex));
    saveOptions();
}

// The pointer leads to the live flag, so a change through it reaches the file only at the next
// saveOptions.
std::atomic<bool>* Options::flag(int k) {
    switch (k) {
        case 0: return &fullscreen;
        case 1: return &visualEnhancements;
        case 2: return &movement360;
        case 3: return &altRToggle;
        default: return nullptr;
    }
}
