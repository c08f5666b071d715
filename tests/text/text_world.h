// The data and services the text tests run against: files made from a fixture table served from
// memory, a texture cache decoding their PNG pages, the font cache, and a headless GL context.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/file_loader.h"
#include "platform/image_loader.h"
#include "render/font.h"
#include "render/texture.h"
#include "text/localisation.h"
#include "tools/fixtures/fixture_table.h"
#include "tools/fixtures/gl_test_context.h"

namespace texttest {

// The six subtitle fonts. Font k (1 to 6, "fntVerdana12.fnt" to "fntVerdana72.fnt") has the
// glyphs A to Z, the space and '%', each 8k wide with an advance of 10k, a line height of 20k,
// and the kerning pair (A, V) of -2k. Every page is 256 by 64 with glyph i's rectangle at column
// (i % 16) x 16, row (i / 16) x 24 (the larger fonts' rectangles overlap: only font 1's page
// is looked at).
inline std::string subtitleFontTable() {
    static const char* const kSizes[6] = {"12", "24", "36", "48", "60", "72"};
    std::string table;
    for (int k = 1; k <= 6; ++k) {
        const std::string name = std::string("fntVerdana") + kSizes[k - 1];
        table += "[font " + name + ".fnt " + name + "_0.png]\n";
        table += "info face=Test size=" + std::to_string(12 * k) + "\n";
        table += "common lineHeight=" + std::to_string(20 * k) + " base=" +
                 std::to_string(16 * k) + " scaleW=256 scaleH=64\n";
        std::string glyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZ %";
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const int column = static_cast<int>(i % 16);
            const int row = static_cast<int>(i / 16);
            table += "char id=" + std::to_string(static_cast<int>(glyphs[i])) +
                     " x=" + std::to_string(column * 16) + " y=" + std::to_string(row * 24) +
                     " width=" + std::to_string(8 * k) + " height=" + std::to_string(12 * k) +
                     " xoffset=" + std::to_string(k) + " yoffset=" + std::to_string(2 * k) +
                     " xadvance=" + std::to_string(10 * k) + " page=0 chnl=15\n";
        }
        table += "kerning first=65 second=86 amount=" + std::to_string(-2 * k) + "\n";
    }
    return table;
}

// Installs the files of `table` (plus the subtitle fonts) and the caches; removes them again on
// destruction.
class TextWorld {
public:
    explicit TextWorld(const std::string& table)
        : loader_(fixtures::buildFixtures(subtitleFontTable() + table)) {
        EXPECT_TRUE(fixtures::ensureGlContext());
        previousLoader_ = fileLoader();
        setFileLoader(&loader_);
        textures_ = std::make_unique<TextureCache>(std::make_unique<PngImageLoader>());
        textureCache = textures_.get();
        fonts_ = std::make_unique<FontCache>(textures_->loader());
        fontCache = fonts_.get();
        localisation_ = std::make_unique<Localisation>();
        localisation = localisation_.get();
        if (loader_.dataFileExists("localisation.bin")) {
            localisation_->loadLocalisation("localisation.bin");
        }
    }
    ~TextWorld() {
        localisation = nullptr;
        fontCache = nullptr;
        textureCache = nullptr;
        localisation_.reset();
        fonts_.reset();
        textures_.reset();
        setFileLoader(previousLoader_);
    }
    TextWorld(const TextWorld&) = delete;
    TextWorld& operator=(const TextWorld&) = delete;

    fixtures::MemoryFileLoader& files() { return loader_; }
    Localisation& table() { return *localisation_; }

private:
    fixtures::MemoryFileLoader loader_;
    IFileLoader* previousLoader_ = nullptr;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<Localisation> localisation_;
};

}  // namespace texttest
