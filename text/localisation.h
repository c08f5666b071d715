// The table of every host text in every language of "localisation.bin", looked up by key. A
// missing text reads "LOC_ERROR", so a gap in the data shows and is never fatal.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The languages the options offer, in the order of their language index.
inline constexpr std::u16string_view kLanguageTags[7] = {u"en-GB", u"fr-FR", u"de-DE", u"es-ES",
                                                         u"pl-PL", u"pt-BR", u"ru-RU"};

// The text of every lookup that finds nothing.
const std::u16string& localisationError();

// The largest "localisation.bin" accepted.
inline constexpr size_t kMaxLocalisationBytes = 64u << 20;

class Localisation {
public:
    Localisation();

    // Reads the data file through the file loader and replaces the table. A missing, truncated,
    // oversized or inconsistent file is refused whole with a logged reason: the table then stays
    // as it was (empty at start-up). Returns whether the file was taken.
    bool loadLocalisation(const std::string& fileName);
    // The same from bytes already read; `error` receives the reason of a refusal.
    bool loadFromBytes(std::span<const uint8_t> bytes, std::string& error);

    // The text of a key in a language; "LOC_ERROR" when either is unknown. Valid as long as the
    // table is not reloaded.
    const std::u16string& localise(const std::u16string& language,
                                   const std::u16string& key) const;
    // The text of a key in the current language.
    const std::u16string& localise(const std::u16string& key) const {
        return localise(currentLanguage_, key);
    }

    // Makes a language current when the table has it; otherwise nothing changes.
    void selectLanguage(const std::u16string& tag);
    const std::u16string& currentLanguage() const { return currentLanguage_; }

private:
    std::map<int32_t, std::vector<std::u16string>> texts_;  // by language index
    std::map<std::u16string, int32_t> languageTable_;      // tag to language index
    std::map<std::u16string, int32_t> keyTable_;           // key to key index
    std::u16string currentLanguage_;
};

// The one table, created and destroyed by the application; null outside its lifetime.
extern Localisation* localisation;

// Converts UTF-16 text to UTF-8 for logs and tests (unpaired surrogates become U+FFFD).
std::string toUtf8(std::u16string_view text);
// Converts UTF-8 text to UTF-16 (malformed bytes become U+FFFD).
std::u16string toUtf16(std::string_view text);
