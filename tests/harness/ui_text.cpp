/*
 * Renders a text with the glyph bitmaps of Dear ImGui's default font and searches a picture for
 * the places that show exactly those pixels. The glyphs are copied out of the font atlas once, on
 * first use, and shared by every later call. A search turns the text into a mask, turns the
 * picture into one flag per pixel for the wanted ink, then slides the mask over the flags.
 */
#include "tests/harness/ui_text.h"

#include <imgui.h>

namespace uitext {

namespace {

// A text as drawn, one flag per pixel of its box.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> on;
    bool at(int x, int y) const { return on[static_cast<size_t>(y) * width + x] != 0; }
};

class Font {
public:
    // The default font of a fresh ImGui context, which the program draws with.
    Font() {
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGuiContext* context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        unsigned char* pixels = nullptr;
        int w = 0;
        int h = 0;
        // Asking for the pixels builds the atlas, and building it adds the default font when none
        // was added. Fonts[0] must therefore be read after this call.
        io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
        const ImFont* font = io.Fonts->Fonts[0];
        height_ = static_cast<int>(font->FontSize);
        for (int c = 32; c < 127; ++c) {
            const ImFontGlyph* g = font->FindGlyph(static_cast<ImWchar>(c));
            if (g == nullptr) continue;
            Glyph& glyph = glyphs_[c - 32];
            glyph.advance = static_cast<int>(g->AdvanceX);
            glyph.x0 = static_cast<int>(g->X0);
            glyph.y0 = static_cast<int>(g->Y0);
            glyph.width = static_cast<int>(g->X1 - g->X0);
            glyph.height = static_cast<int>(g->Y1 - g->Y0);
            // Texture coordinates are fractions of the atlas size. The added half rounds to the
            // nearest texel: a product of 12.9999 gives 13, where plain truncation would give 12.
            const int u = static_cast<int>(g->U0 * static_cast<float>(w) + 0.5f);
            const int v = static_cast<int>(g->V0 * static_cast<float>(h) + 0.5f);
            for (int y = 0; y < glyph.height; ++y) {
                for (int x = 0; x < glyph.width; ++x) {
                    glyph.on.push_back(pixels[static_cast<size_t>(v + y) * w + (u + x)] >= 128);
                }
            }
        }
        ImGui::DestroyContext(context);
        if (previous != nullptr) ImGui::SetCurrentContext(previous);
    }

    int lineHeight() const { return height_; }

    Mask render(const std::string& text) const {
        Mask m;
        for (const char c : text) m.width += glyph(c).advance;
        m.height = height_;
        m.on.assign(static_cast<size_t>(m.width) * m.height, 0);
        int pen = 0;
        for (const char c : text) {
            const Glyph& g = glyph(c);
            for (int y = 0; y < g.height; ++y) {
                for (int x = 0; x < g.width; ++x) {
                    const int px = pen + g.x0 + x;
                    const int py = g.y0 + y;
                    // Glyph pixels that reach outside the text's box are dropped, such as those of
                    // a first glyph with a negative x0.
                    if (g.on[static_cast<size_t>(y) * g.width + x] && px >= 0 && px < m.width &&
                        py >= 0 && py < m.height) {
                        m.on[static_cast<size_t>(py) * m.width + px] = 1;
                    }
                }
            }
            pen += g.advance;
        }
        return m;
    }

private:
    struct Glyph {
        int advance = 0, x0 = 0, y0 = 0, width = 0, height = 0;
        std::vector<bool> on;
    };
    const Glyph& glyph(char c) const {
        // Bytes outside 32 to 126 fall back to the glyph of the space, so a character that takes
        // two bytes in UTF-8 renders as two spaces.
        const int i = static_cast<unsigned char>(c) - 32;
        return glyphs_[i >= 0 && i < 95 ? i : 0];
    }

    Glyph glyphs_[95];
    int height_ = 0;
};

const Font& font() {
    static const Font f;
    return f;
}

}  // namespace

int lineHeight() { return font().lineHeight(); }

std::vector<Found> find(const std::vector<uint32_t>& pixels, int width, int height,
                        const std::string& text, Ink ink) {
    std::vector<Found> found;
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) {
        return found;
    }
    const Mask m = font().render(text);
    // The first glyph pixel, which rules out most places at once.
    int fx = -1;
    int fy = -1;
    for (int y = 0; y < m.height && fx < 0; ++y) {
        for (int x = 0; x < m.width; ++x) {
            if (m.at(x, y)) {
                fx = x;
                fy = y;
                break;
            }
        }
    }
    // An empty text or one of spaces has no glyph pixel and would match any blank area, so it is
    // reported as not found.
    if (fx < 0) return found;
    // The picture's pixels in the ink, once.
    std::vector<uint8_t> inked(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) inked[i] = ink.matches(pixels[i]) ? 1 : 0;
    const auto inkAt = [&](int x, int y) { return inked[static_cast<size_t>(y) * width + x] != 0; };
    constexpr int kMargin = 4;
    for (int y = 0; y + m.height <= height; ++y) {
        // The margins keep the comparison inside the row. With a picture 100 wide and a text 20
        // wide, x runs from 4 to 76, so a text closer than four columns to either side is not
        // found.
        for (int x = kMargin; x + m.width + kMargin <= width; ++x) {
            if (!inkAt(x + fx, y + fy)) continue;
            bool ok = true;
            for (int my = 0; my < m.height && ok; ++my) {
                for (int mx = -kMargin; mx < m.width + kMargin && ok; ++mx) {
                    const bool glyphPixel = mx >= 0 && mx < m.width && m.at(mx, my);
                    // Both ways count: a glyph pixel without ink and a background pixel with it
                    // each rule the place out.
                    ok = inkAt(x + mx, y + my) == glyphPixel;
                }
            }
            if (ok) found.push_back({x, y, m.width, m.height});
        }
    }
    return found;
}

}  // namespace uitext
