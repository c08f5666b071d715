/*
 * Reads the table of host texts from a byte image, answers lookups by language and key, and
 * converts strings between UTF-16 and UTF-8. A load measures the file against its header first,
 * then fills local maps and moves them into the members as its last step, so a refusal leaves the
 * old table usable. A lookup turns the tag and the key into two indices and uses them to pick one
 * string from that language's list. Lookups that fail return one shared error string, so callers
 * get a readable reference in either case.
 */
#include "text/localisation.h"

#include "platform/file_loader.h"
#include "platform/paths.h"
#include "runtime/log.h"
#include "text/little_endian.h"

Localisation* localisation = nullptr;

namespace {

// Five int32 fields: the widths of a tag, a key and a text in UTF-16 units, then the language
// count and the key count.
constexpr size_t kHeaderBytes = 20;

// A zero-padded field of `units` UTF-16 units: the units up to the first zero, or all of them.
std::u16string readField(const uint8_t* p, size_t units) {
    std::u16string text;
    for (size_t i = 0; i < units; ++i) {
        const auto unit = static_cast<char16_t>(p[2 * i] | p[2 * i + 1] << 8);
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

// a x b + c without wrapping; false when the result does not fit 64 bits.
bool mulAdd(uint64_t a, uint64_t b, uint64_t c, uint64_t& result) {
    uint64_t product;
    // The builtins return true on overflow, so success is their negation. After a failure `result`
    // holds nothing usable.
    if (__builtin_mul_overflow(a, b, &product)) return false;
    return !__builtin_add_overflow(product, c, &result);
}

}  // namespace

const std::u16string& localisationError() {
    // Built on the first call and kept until exit, so the reference outlives a reload of the
    // table.
    static const std::u16string text = u"LOC_ERROR";
    return text;
}

Localisation::Localisation() : currentLanguage_(u"en-GB") {}

bool Localisation::loadLocalisation(const std::string& fileName) {
    std::vector<uint8_t> bytes;
    IFileLoader* files = fileLoader();
    if (files == nullptr || !files->readDataFile(fileName, bytes)) {
        Sim68k::logMessage("localisation: cannot read \"%s\"; every text reads LOC_ERROR",
                           lookedUpName(fileName).c_str());
        return false;
    }
    std::string error;
    if (!loadFromBytes(bytes, error)) {
        Sim68k::logMessage("localisation: \"%s\" refused: %s", lookedUpName(fileName).c_str(),
                           error.c_str());
        return false;
    }
    return true;
}

bool Localisation::loadFromBytes(std::span<const uint8_t> bytes, std::string& error) {
    if (bytes.size() > kMaxLocalisationBytes) {
        error = "file of " + std::to_string(bytes.size()) + " bytes is larger than " +
                std::to_string(kMaxLocalisationBytes);
        return false;
    }
    if (bytes.size() < kHeaderBytes) {
        error = "truncated: " + std::to_string(bytes.size()) + " bytes, shorter than the header";
        return false;
    }
    const int32_t tagLength = readLittleInt32(bytes.data());
    const int32_t keyLength = readLittleInt32(bytes.data() + 4);
    const int32_t textLength = readLittleInt32(bytes.data() + 8);
    const int32_t languageCount = readLittleInt32(bytes.data() + 12);
    const int32_t keyCount = readLittleInt32(bytes.data() + 16);
    // Has to come before the casts to unsigned below, which would turn -1 into a huge count.
    if (tagLength < 0 || keyLength < 0 || textLength < 0 || languageCount < 0 || keyCount < 0) {
        error = "negative field width or count in the header";
        return false;
    }
    // A field of width 0 holds nothing, and records of no width would let the counts run to
    // billions of empty texts that the size check cannot see.
    if ((keyCount > 0 && keyLength == 0) || (languageCount > 0 && tagLength == 0) ||
        (keyCount > 0 && languageCount > 0 && textLength == 0)) {
        error = "a field width of 0 for keys, tags or texts that the counts promise";
        return false;
    }

    // Units of one language record and of the whole file, checked against the bytes present
    // before anything is read.
    uint64_t recordUnits = 0;
    uint64_t totalUnits = 0;
    uint64_t totalBytes = 0;
    // With tags of 5 units, keys of 8, texts of 10, 2 languages and 3 keys, a record is 3 x 10 + 5
    // = 35 units, the file 2 x 35 + 3 x 8 = 94 units, and with the header 208 bytes. The keys'
    // product needs no check: two factors below 2^31 stay below 2^62.
    const bool fits = mulAdd(static_cast<uint64_t>(keyCount), static_cast<uint64_t>(textLength),
                             static_cast<uint64_t>(tagLength), recordUnits) &&
                      mulAdd(static_cast<uint64_t>(languageCount), recordUnits,
                             static_cast<uint64_t>(keyCount) * static_cast<uint64_t>(keyLength),
                             totalUnits) &&
                      mulAdd(totalUnits, 2, kHeaderBytes, totalBytes);
    if (!fits || totalBytes > bytes.size()) {
        error = "truncated: the header promises " +
                (fits ? std::to_string(totalBytes) : std::string("more than 2^64")) +
                " bytes, the file has " + std::to_string(bytes.size());
        return false;
    }
    // Only an exact match passes, so the pointer in the loops below stops at the end of the data
    // without bounds checks of its own.
    if (totalBytes < bytes.size()) {
        error = "oversized: " + std::to_string(bytes.size() - totalBytes) +
                " bytes follow the last language record";
        return false;
    }

    std::map<std::u16string, int32_t> keys;
    std::map<std::u16string, int32_t> languages;
    std::map<int32_t, std::vector<std::u16string>> texts;
    const uint8_t* p = bytes.data() + kHeaderBytes;
    for (int32_t i = 0; i < keyCount; ++i) {
        // A repeated key keeps its last index; the texts at the earlier index stay in the lists
        // but no lookup reaches them.
        keys[readField(p, static_cast<size_t>(keyLength))] = i;
        // Steps by the whole field, as readField may have stopped at a zero before its end.
        p += 2 * static_cast<size_t>(keyLength);
    }
    for (int32_t k = 0; k < languageCount; ++k) {
        languages[readField(p, static_cast<size_t>(tagLength))] = k;
        p += 2 * static_cast<size_t>(tagLength);
        std::vector<std::u16string>& list = texts[k];
        list.reserve(static_cast<size_t>(keyCount));
        for (int32_t i = 0; i < keyCount; ++i) {
            list.push_back(readField(p, static_cast<size_t>(textLength)));
            p += 2 * static_cast<size_t>(textLength);
        }
    }
    // References handed out by localise end with the old lists. The current language stays
    // selected even if the new table lacks it, and its lookups then read LOC_ERROR.
    keyTable_ = std::move(keys);
    languageTable_ = std::move(languages);
    texts_ = std::move(texts);
    return true;
}

const std::u16string& Localisation::localise(const std::u16string& language,
                                             const std::u16string& key) const {
    const auto languageIt = languageTable_.find(language);
    const auto keyIt = keyTable_.find(key);
    if (languageIt == languageTable_.end() || keyIt == keyTable_.end()) {
        return localisationError();
    }
    const auto textsIt = texts_.find(languageIt->second);
    if (textsIt == texts_.end()) return localisationError();
    const auto index = static_cast<size_t>(keyIt->second);
    if (index >= textsIt->second.size()) return localisationError();
    return textsIt->second[index];
}

void Localisation::selectLanguage(const std::u16string& tag) {
    if (languageTable_.count(tag) != 0) currentLanguage_ = tag;
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. The extra increment skips the second half.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        // Each following byte carries six bits: U+00E9 becomes 0xC3 0xA9.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<uint8_t>(text[i]);
        // Stays the result for a byte that cannot start a character, such as a stray continuation
        // byte, which is consumed alone.
        uint32_t c = 0xFFFD;
        size_t length = 1;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            length = 2;
            c = b & 0x1Fu;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3;
            c = b & 0x0Fu;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4;
            c = b & 0x07u;
        }
        if (length > 1) {
            bool good = i + length <= text.size();
            for (size_t k = 1; good && k < length; ++k) {
                const auto next = static_cast<uint8_t>(text[i + k]);
                if ((next & 0xC0) != 0x80) good = false;
                else c = (c << 6) | (next & 0x3Fu);
            }
            // Only the first byte is given up, so decoding resumes right after it: 0xE2 0x82 0x41
            // gives two U+FFFD and then 'A'.
            if (!good) {
                c = 0xFFFD;
                length = 1;
            }
        }
        i += length;
        // Splits into a surrogate pair: 0x1F600 less 0x10000 is 0xF600, giving 0xD83D and 0xDE00.
        // Four-byte forms can reach 0x1FFFFF; values past 0x10FFFF fall to the last branch.
        if (c >= 0x10000 && c <= 0x10FFFF) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            out.push_back(u'\uFFFD');
        }
    }
    return out;
}
