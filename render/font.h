// Bitmap fonts: glyph and kerning tables read from BMFont XML descriptions, paired with their
// page textures, and kept by name in the font cache.
#pragma once

#include <tinyxml.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/texture.h"

class IImageLoader;

struct Glyph {
    int32_t id = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t xoffset = 0;
    int32_t yoffset = 0;
    int32_t xadvance = 0;
    int32_t page = 0;
    int32_t chnl = 0;
};

struct KerningPair {
    int32_t first = 0;
    int32_t second = 0;
    int32_t amount = 0;
};

struct FontPage {
    int32_t id = 0;
    std::string file;
};

// Limits on the counts a description may declare; a description beyond them is refused whole.
inline constexpr int32_t kMaxFontGlyphs = 65536;
inline constexpr int32_t kMaxFontKernings = 1 << 20;
inline constexpr int32_t kMaxFontPages = 256;
// The largest description file read; larger files are refused.
inline constexpr size_t kMaxFontFileBytes = 16u << 20;
// The deepest nesting of elements accepted (a description has three levels); the parser
// recurses per level, so deeper documents are refused before they are parsed.
inline constexpr int kMaxFontNesting = 32;

// A parsed description. Elements are read in document order by the visitor; "char", "page" and
// "kerning" elements that come before their table is sized, or beyond its size, are ignored.
class BitmapFontFile : public TiXmlVisitor {
public:
    using TiXmlVisitor::VisitEnter;
    bool VisitEnter(const TiXmlElement& element, const TiXmlAttribute* firstAttribute) override;

    // Empties every table and records why (the font then has no glyphs).
    void refuse(std::string reason);

    // "info"
    std::string face;
    int16_t size = 0;
    bool bold = false;
    bool italic = false;
    std::string charset;
    int32_t unicode = 0;
    int32_t stretchH = 0;
    int32_t smooth = 0;
    int32_t aa = 0;
    int32_t outline = 0;
    std::array<uint8_t, 4> padding{};  // up, right, down, left
    std::array<uint8_t, 2> spacing{};  // horizontal, vertical
    // "common"
    int32_t lineHeight = 0;
    int32_t base = 0;
    int32_t scaleW = 0;
    int32_t scaleH = 0;
    int32_t pages = 0;
    int32_t packed = 0;
    int32_t alphaChnl = 0;
    int32_t redChnl = 0;
    int32_t greenChnl = 0;
    int32_t blueChnl = 0;
    // Table sizes and contents.
    int32_t charCount = 0;
    int32_t kerningCount = 0;
    std::vector<Glyph> glyphs;          // charCount entries
    std::vector<FontPage> pageTable;    // pages entries
    std::vector<KerningPair> kernings;  // kerningCount entries
    int32_t pagesRead = 0;
    int32_t glyphsRead = 0;
    int32_t kerningsRead = 0;

    // Empty when the description was read; otherwise why it was refused.
    std::string error;

private:
    bool refused_ = false;
};

// Parses a description; a text that does not parse, or declares counts beyond the limits, gives
// a font without glyphs whose `error` says why.
std::unique_ptr<BitmapFontFile> parseBitmapFont(std::string_view xml);

// The glyph of a character, else the '%' glyph, else none.
const Glyph* findGlyph(const BitmapFontFile& font, uint32_t character);
// The amount of the pair (a, b) in this order; 0 when either glyph or the pair is missing.
int32_t kerning(const BitmapFontFile& font, uint32_t first, uint32_t second);

struct FontRecord {
    BitmapFontFile file;
    Texture page;

    FontRecord() = default;
    FontRecord(const FontRecord&) = delete;
    FontRecord& operator=(const FontRecord&) = delete;
    // Deletes the page's GL texture (main thread).
    ~FontRecord();
};

// Reads a description through the data-file loader and its page image through `imageLoader`
// (main thread). Failures leave a font without glyphs or a page that is not loaded.
std::unique_ptr<FontRecord> readFontRecord(const std::string& descriptionFile,
                                           const std::string& pageImage,
                                           IImageLoader* imageLoader);

class FontCache {
public:
    // Page images are decoded with `imageLoader` (the texture cache's); may be null in which case
    // no page loads.
    explicit FontCache(IImageLoader* imageLoader) : imageLoader_(imageLoader) {}
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Reads the font and keeps it under the name; a name already registered keeps its font.
    void loadFont(const std::string& name, const std::string& descriptionFile,
                  const std::string& pageImage);
    // The font under a name, or null.
    FontRecord* find(const std::string& name) const;

private:
    IImageLoader* imageLoader_;
    std::map<std::string, std::unique_ptr<FontRecord>> fonts_;
};

// The one font cache, created and destroyed by the application; null outside its lifetime.
extern FontCache* fontCache;
