// The user's settings: one 24-byte record kept as the cloud file "options.bin". The record is
// read once at start-up, changed by the window's menu commands, and written back whole after every
// change. Everyone else reads its fields through the one instance.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

class Options {
public:
    static constexpr const char* kFileName = "options.bin";
    static constexpr size_t kFileSize = 24;
    static constexpr int32_t kVersion = 2;
    static constexpr int32_t kLanguageCount = 7;
    static constexpr int kFlagCount = 4;

    // Makes the localisation use a language, given by its tag.
    using LanguageSelector = std::function<void(std::u16string_view tag)>;

    // Reads the cloud file; when it is missing or not a valid record, the defaults are used and
    // written back. Then the stored language is selected.
    explicit Options(LanguageSelector selectLanguage = {});

    // Reads "options.bin" over the record. False when it cannot be read or its magic or version
    // is wrong. Fields past the end of a short file keep their defaults, and a language index
    // outside the seven languages reads as 0.
    bool loadOptions();
    // Writes the record as "options.bin"; false when the write failed (the file is then as it
    // was, and the record keeps its values).
    bool saveOptions() const;
    // Selects and saves another language; the one already selected, or an index outside the
    // seven, changes nothing and writes nothing.
    void setSubtitleLanguage(int32_t index);

    void setDefaults();
    // The record as the file holds it, little-endian.
    std::array<uint8_t, kFileSize> fileImage() const;

    // The flag bytes by number (0 fullscreen, 1 visualEnhancements, 2 movement360, 3 altRToggle),
    // as the menu commands address them; null for any other number.
    std::atomic<bool>* flag(int k);

    // The record, in file order. The flags are read by the game thread while the menus flip them.
    char magic[4] = {};
    int32_t version = 0;
    int32_t languageIndex = 0;          // 0..6, see languageTag
    std::atomic<bool> fullscreen{false};
    std::atomic<bool> visualEnhancements{false};
    std::atomic<bool> movement360{false};
    std::atomic<bool> altRToggle{false};
    std::atomic<bool> subtitlesEnabled{false};
    uint8_t reserved[3] = {};
    int32_t windowScale = 0;           // client area windowScale x 320 by windowScale x 200

private:
    void applyFileImage(const std::array<uint8_t, kFileSize>& image);

    LanguageSelector selectLanguage_;
};

// The tag of a language index: "en-GB", "fr-FR", "de-DE", "es-ES", "pl-PL", "pt-BR", "ru-RU"; an
// index outside 0..6 gives "en-GB".
std::u16string_view languageTag(int32_t index);

// The one instance, created by the application; null before and after.
extern Options* currentOptions;
