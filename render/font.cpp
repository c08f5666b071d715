/*
 * Turns BMFont XML into lookup tables and pairs them with a page texture. readFontRecord loads the
 * bytes and hands them to parseInto, which lets TinyXML build a document and then walks it with
 * the BitmapFontFile as visitor. Count-bearing elements size the tables, and later elements fill
 * them slot by slot through running counters. Failures go through refuse, so a bad font shows up
 * as a non-empty `error` and empty tables rather than as a null record. The cache keeps a record
 * even when its font was refused.
 */
#include "render/font.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/file_loader.h"
#include "render/xml_nesting.h"
#include "runtime/log.h"
#include "platform/paths.h"

FontCache* fontCache = nullptr;

namespace {

// A decimal integer attribute as the description writers produce it; junk reads as 0 and values
// beyond 32 bits are clamped.
int32_t readInt(const char* text) {
    // A missing attribute value counts as 0, like junk.
    if (text == nullptr) return 0;
    errno = 0;
    char* end = nullptr;
    // strtoll saturates at the 64-bit limits, so even longer digit strings still reach the clamps
    // below: "4294967296" gives 2147483647. Parsing stops at the first non-digit, so "12px" gives
    // 12.
    const long long value = std::strtoll(text, &end, 10);
    if (end == text) return 0;
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Wraps rather than clamps: 256 becomes 0 and -1 becomes 255.
uint8_t lowByte(int value) { return static_cast<uint8_t>(value & 0xFF); }

// Case-sensitive, and neither pointer may be null.
bool is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// TinyXML can step up to three bytes past the end of its text (a UTF-8 lead byte at the very
// end is taken whole); the zero bytes behind the text keep those reads inside it, and end the
// parse there.
constexpr size_t kTextPadding = 8;

// Fills the font in place and reports failure only through refuse. Both the nesting check and the
// parser take a zero-terminated text, so anything behind a zero byte inside `xml` is not read.
void parseInto(BitmapFontFile& font, std::string_view xml) {
    std::string text(xml);  // TinyXML reads a zero-terminated text
    text.append(kTextPadding, '\0');
    if (xmlNestingDepth(text.c_str(), kMaxFontNesting) > kMaxFontNesting) {
        font.refuse("font description nests its elements more than " +
                    std::to_string(kMaxFontNesting) + " deep");
        return;
    }
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (document.Error()) {
        char reason[256];
        std::snprintf(reason, sizeof reason, "font description does not parse: %s (row %d)",
                      document.ErrorDesc(), document.ErrorRow());
        font.refuse(reason);
        return;
    }
    // Calls VisitEnter on the font for the elements in document order. The tables hold copies of
    // the values, so the document can go away on return.
    document.Accept(&font);
}

}  // namespace

// Besides emptying the tables, this latches refused_, so that elements visited afterwards cannot
// fill them again. The "info" values and the scalar "common" values read so far are kept, except
// `pages`.
void BitmapFontFile::refuse(std::string reason) {
    refused_ = true;
    error = std::move(reason);
    charCount = 0;
    kerningCount = 0;
    pages = 0;
    glyphs.clear();
    pageTable.clear();
    kernings.clear();
    pagesRead = glyphsRead = kerningsRead = 0;
}

// Chooses by element name alone, not by the parent, and returns true for unknown names so that
// their children are still visited.
bool BitmapFontFile::VisitEnter(const TiXmlElement& element, const TiXmlAttribute* first) {
    // A false result only keeps TinyXML out of this element's children; its siblings are still
    // visited. Without this test, a "chars" element after a refused "common" would size the glyph
    // table again.
    if (refused_) return false;
    const char* name = element.Value();
    if (name == nullptr) return true;

    if (is(name, "info")) {
        for (const TiXmlAttribute* a = first; a; a = a->Next()) {
            const char* key = a->Name();
            const char* value = a->Value();
            // `size` is narrowed to 16 bits after the 32-bit clamp, so 70000 is stored as 4464.
            if (is(key, "face")) face = value;
            else if (is(key, "size")) size = static_cast<int16_t>(readInt(value));
            else if (is(key, "bold")) bold = readInt(value) != 0;
            else if (is(key, "italic")) italic = readInt(value) != 0;
            else if (is(key, "charset")) charset = value;
            else if (is(key, "unicode")) unicode = readInt(value);
            else if (is(key, "stretchH")) stretchH = readInt(value);
            else if (is(key, "smooth")) smooth = readInt(value);
            else if (is(key, "aa")) aa = readInt(value);
            else if (is(key, "outline")) outline = readInt(value);
            else if (is(key, "padding")) {
                // Fields that sscanf does not reach keep their 0: "1,2" gives 1, 2, 0, 0.
                int p[4] = {0, 0, 0, 0};
                std::sscanf(value, "%d,%d,%d,%d", &p[0], &p[1], &p[2], &p[3]);
                for (int i = 0; i < 4; ++i) padding[i] = lowByte(p[i]);
            } else if (is(key, "spacing")) {
                int s[2] = {0, 0};
                std::sscanf(value, "%d,%d", &s[0], &s[1]);
                spacing[0] = lowByte(s[0]);
                spacing[1] = lowByte(s[1]);
            }
        }
    } else if (is(name, "common")) {
        for (const TiXmlAttribute* a = first; a; a = a->Next()) {
            const char* key = a->Name();
            const int32_t value = readInt(a->Value());
            if (is(key, "lineHeight")) lineHeight = value;
            else if (is(key, "base")) base = value;
            else if (is(key, "scaleW")) scaleW = value;
            else if (is(key, "scaleH")) scaleH = value;
            else if (is(key, "pages")) {
                // Must come before the assign below: a negative count cast to size_t would ask for
                // an enormous table.
                if (value < 0 || value > kMaxFontPages) {
                    refuse("font description declares " + std::to_string(value) + " pages");
                    return false;
                }
                // `pages` is the declared count, not the number of "page" elements found. Slots
                // that no element fills keep id 0 and an empty file name.
                pages = value;
                pageTable.assign(static_cast<size_t>(value), FontPage{});
            } else if (is(key, "packed")) packed = value;
            else if (is(key, "alphaChnl")) alphaChnl = value;
            else if (is(key, "redChnl")) redChnl = value;
            else if (is(key, "greenChnl")) greenChnl = value;
            else if (is(key, "blueChnl")) blueChnl = value;
        }
    } else if (is(name, "page")) {
        // pagesRead is the next free slot. Entries are placed by order of appearance, not by id: a
        // first page with id 3 goes to slot 0.
        if (pagesRead < static_cast<int32_t>(pageTable.size())) {
            FontPage& page = pageTable[static_cast<size_t>(pagesRead)];
            for (const TiXmlAttribute* a = first; a; a = a->Next()) {
                if (is(a->Name(), "id")) page.id = readInt(a->Value());
                else if (is(a->Name(), "file")) page.file = a->Value();
            }
            ++pagesRead;
        }
    } else if (is(name, "chars")) {
        for (const TiXmlAttribute* a = first; a; a = a->Next()) {
            // Without a "count" attribute the table stays unsized and the "char" elements that
            // follow are dropped.
            if (!is(a->Name(), "count")) continue;
            const int32_t count = readInt(a->Value());
            if (count < 0 || count > kMaxFontGlyphs) {
                refuse("font description declares " + std::to_string(count) + " characters");
                return false;
            }
            // With a count of 3 and only two "char" elements, the third entry stays in the table
            // with id 0 and zero sizes, so charCount matches the table and not glyphsRead.
            charCount = count;
            glyphs.assign(static_cast<size_t>(count), Glyph{});
        }
    } else if (is(name, "char")) {
        // The counter moves on even if the element has no known attribute, so each accepted "char"
        // uses up one slot.
        if (glyphsRead < static_cast<int32_t>(glyphs.size())) {
            Glyph& g = glyphs[static_cast<size_t>(glyphsRead)];
            for (const TiXmlAttribute* a = first; a; a = a->Next()) {
                const char* key = a->Name();
                const int32_t value = readInt(a->Value());
                if (is(key, "id")) g.id = value;
                else if (is(key, "x")) g.x = value;
                else if (is(key, "y")) g.y = value;
                else if (is(key, "width")) g.width = value;
                else if (is(key, "height")) g.height = value;
                else if (is(key, "xoffset")) g.xoffset = value;
                else if (is(key, "yoffset")) g.yoffset = value;
                else if (is(key, "xadvance")) g.xadvance = value;
                else if (is(key, "page")) g.page = value;
                else if (is(key, "chnl")) g.chnl = value;
            }
            ++glyphsRead;
        }
    } else if (is(name, "kernings")) {
        for (const TiXmlAttribute* a = first; a; a = a->Next()) {
            if (!is(a->Name(), "count")) continue;
            const int32_t count = readInt(a->Value());
            if (count < 0 || count > kMaxFontKernings) {
                refuse("font description declares " + std::to_string(count) + " kerning pairs");
                return false;
            }
            // Sized under the same rules as the glyph table: the range test first, then default
            // pairs for the "kerning" elements to overwrite in order.
            kerningCount = count;
            kernings.assign(static_cast<size_t>(count), KerningPair{});
        }
    } else if (is(name, "kerning")) {
        if (kerningsRead < static_cast<int32_t>(kernings.size())) {
            KerningPair& k = kernings[static_cast<size_t>(kerningsRead)];
            for (const TiXmlAttribute* a = first; a; a = a->Next()) {
                const char* key = a->Name();
                const int32_t value = readInt(a->Value());
                if (is(key, "first")) k.first = value;
                else if (is(key, "second")) k.second = value;
                else if (is(key, "amount")) k.amount = value;
            }
            ++kerningsRead;
        }
    }
    return true;
}

// For text already in memory. It shares parseInto with readFontRecord, but the file size limit is
// tested only there. The result is never null, so check `error`.
std::unique_ptr<BitmapFontFile> parseBitmapFont(std::string_view xml) {
    auto font = std::make_unique<BitmapFontFile>();
    parseInto(*font, xml);
    return font;
}

namespace {

// Linear scan in which the first of duplicate ids wins. The pointer leads into font.glyphs and is
// invalid once that table is sized again or cleared.
const Glyph* exactGlyph(const BitmapFontFile& font, uint32_t character) {
    for (const Glyph& g : font.glyphs) {
        if (static_cast<uint32_t>(g.id) == character) return &g;
    }
    return nullptr;
}

}  // namespace

const Glyph* findGlyph(const BitmapFontFile& font, uint32_t character) {
    if (const Glyph* g = exactGlyph(font, character)) return g;
    return exactGlyph(font, '%');
}

// Uses exactGlyph rather than findGlyph, so a character that would be drawn as '%' does not pick
// up the kerning of '%'. The first matching pair wins.
int32_t kerning(const BitmapFontFile& font, uint32_t first, uint32_t second) {
    const Glyph* a = exactGlyph(font, first);
    const Glyph* b = exactGlyph(font, second);
    if (a == nullptr || b == nullptr) return 0;
    for (const KerningPair& k : font.kernings) {
        if (k.first == a->id && k.second == b->id) return k.amount;
    }
    return 0;
}

// Records cannot be copied, so a texture is released by one record only.
FontRecord::~FontRecord() { releaseTexture(page); }

// The description and the page image fail independently: a refused description still gets its
// texture loaded. The returned record is never null.
std::unique_ptr<FontRecord> readFontRecord(const std::string& descriptionFile,
                                           const std::string& pageImage,
                                           IImageLoader* imageLoader) {
    auto record = std::make_unique<FontRecord>();
    std::vector<uint8_t> bytes;
    IFileLoader* files = fileLoader();
    // A missing file loader is handled like an unreadable file.
    if (files == nullptr || !files->readDataFile(descriptionFile, bytes)) {
        Sim68k::logMessage("font: cannot read \"%s\"", lookedUpName(descriptionFile).c_str());
        record->file.refuse("cannot read " + descriptionFile);
    } else if (bytes.size() > kMaxFontFileBytes) {
        Sim68k::logMessage("font: \"%s\" is %zu bytes, more than a font description can be",
                           lookedUpName(descriptionFile).c_str(), bytes.size());
        record->file.refuse(descriptionFile + " is too large");
    } else {
        // The view only borrows `bytes`; parseInto makes its own padded copy.
        parseInto(record->file,
                  std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        // parseInto does not log, so the reason it recorded is written to the log here, together
        // with the file name.
        if (!record->file.error.empty()) {
            Sim68k::logMessage("font: \"%s\": %s", lookedUpName(descriptionFile).c_str(),
                               record->file.error.c_str());
        }
    }
    loadTexture(imageLoader, record->page, pageImage);
    return record;
}

void FontCache::loadFont(const std::string& name, const std::string& descriptionFile,
                         const std::string& pageImage) {
    // Tested before the emplace because its argument would otherwise read the file and load a
    // texture just to throw the record away.
    if (fonts_.count(name) != 0) return;
    // A font that failed to load is stored too, so asking for the same name again does not retry
    // it.
    fonts_.emplace(name, readFontRecord(descriptionFile, pageImage, imageLoader_));
}

// The cache keeps ownership. Entries are never removed or replaced, so the pointer stays valid as
// long as the cache.
FontRecord* FontCache::find(const std::string& name) const {
    auto it = fonts_.find(name);
    return it == fonts_.end() ? nullptr : it->second.get();
}
