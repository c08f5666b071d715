/*
 * Blends an overlay over the game's pixels on the CPU, uploads the result as a texture and carries
 * it through off-screen targets into the window. convertCapturedFrame fills the game layer under a
 * lock that drawGamePicture also takes. A frame runs beginFrame, then drawGamePicture, then
 * composeFrame, and init must come before them. The helpers mirror OpenGL's current state in flags
 * and cached sizes (a target's binding, a program's use, the viewport), so GL calls that bypass
 * them leave the mirrors wrong. Framebuffer 0 is the window, and a null destination means it.
 */
#include "render/display.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <mutex>
#include <numbers>

#include "render/planar.h"
#include "runtime/log.h"

Display* theDisplay = nullptr;

namespace {

// The full-screen quad: x, y, u, v per vertex, drawn as a triangle fan.
constexpr float kQuad[16] = {-1.0f, 1.0f, 0.0f, 1.0f, 1.0f,  1.0f,  1.0f, 1.0f,
                             1.0f,  -1.0f, 1.0f, 0.0f, -1.0f, -1.0f, 0.0f, 0.0f};

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// Acts on whichever texture is bound to GL_TEXTURE_2D, so the bind has to come first. The
// minifying filter must be set too: OpenGL's default expects mipmaps, and these textures have
// none.
void setFiltering(bool linear) {
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
}

uint8_t channel(uint32_t word, int shift) { return static_cast<uint8_t>(word >> shift); }

// Each byte is averaged by itself in int, so no carry reaches the neighbouring channel. Halves
// round down: 0 and 255 give 127.
uint32_t averageWords(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        out |= static_cast<uint32_t>((channel(a, shift) + channel(b, shift)) >> 1) << shift;
    }
    return out;
}

}  // namespace

// The side that would overflow keeps scale 1 and the other shrinks. A 320 by 200 picture in 1920
// by 1080 has ratio 1.6 against 1.78, so sx = 345600 / 384000 = 0.9. In 1280 by 1024 the window is
// the narrower, so sy = 256000 / 327680 = 0.78. A size of zero or less leaves both at 1 and avoids
// a division by zero.
void letterboxScale(int32_t pictureWidth, int32_t pictureHeight, int32_t W, int32_t H, float& sx,
                    float& sy) {
    sx = 1.0f;
    sy = 1.0f;
    if (pictureWidth <= 0 || pictureHeight <= 0 || W <= 0 || H <= 0) return;
    const float picture = static_cast<float>(pictureWidth) / static_cast<float>(pictureHeight);
    const float destination = static_cast<float>(W) / static_cast<float>(H);
    if (picture <= destination) {
        sx = static_cast<float>(pictureWidth * H) / static_cast<float>(pictureHeight * W);
    } else {
        sy = static_cast<float>(pictureHeight * W) / static_cast<float>(pictureWidth * H);
    }
}

// The sine is moved from -1..1 to 0..1 and then to 0.5..1: phase 0 gives 0.75, 0.25 gives 1 and
// 0.75 gives 0.5.
float flickerForPhase(float phase) {
    return (std::sin(2.0f * std::numbers::pi_v<float> * phase) * 0.5f + 0.5f) * 0.5f + 0.5f;
}

// --- RenderTarget ---------------------------------------------------------------------------

void RenderTarget::create(int32_t w, int32_t h) {
    // The old names are overwritten, not deleted, so a target already created must be released
    // first, as resize does.
    width = w;
    height = h;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    setFiltering(false);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Sim68k::logMessage("Render target of %d by %d is incomplete", w, h);
    }
    // Storage allocated from a null pointer has undefined contents until this clear.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    bound = Nothing;
}

// The struct has no destructor, so the GL objects live until this call; dropping a target without
// it leaks them. Zeroing the names makes a second call harmless.
void RenderTarget::release() {
    unbind();
    if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
    if (texture != 0) glDeleteTextures(1, &texture);
    framebuffer = 0;
    texture = 0;
    width = 0;
    height = 0;
}

// A texture must not be sampled while it is being drawn into, so a target has one role at a time
// and gives up the other first. A target without a framebuffer leaves the current destination as
// it was.
void RenderTarget::bindAsDestination() {
    if (bound == AsSource) {
        glBindTexture(GL_TEXTURE_2D, 0);
        bound = Nothing;
    }
    if (framebuffer != 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        bound = AsDestination;
    }
}

void RenderTarget::bindAsSource() {
    if (bound == AsDestination) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        bound = Nothing;
    }
    if (texture != 0) {
        glBindTexture(GL_TEXTURE_2D, texture);
        bound = AsSource;
    }
}

// Binds zero without checking that this target is still the one bound. If another target has taken
// the same role since, its binding is lost, so binds and unbinds have to pair up around a draw.
void RenderTarget::unbind() {
    if (bound == AsSource) glBindTexture(GL_TEXTURE_2D, 0);
    if (bound == AsDestination) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    bound = Nothing;
}

// --- Display ----------------------------------------------------------------------------------

Display::Display() = default;

Display::~Display() {
    destroyBlurChain();
    for (RenderTarget& target : windowTargets) target.release();
    pictureTarget.release();
    defaultProgram.destroy();
    blurProgram.destroy();
    additiveProgram.destroy();
    thresholdProgram.destroy();
    if (frameTexture != 0) glDeleteTextures(1, &frameTexture);
    if (quadBuffer != 0) glDeleteBuffers(1, &quadBuffer);
    if (meshVertexBuffer != 0) glDeleteBuffers(1, &meshVertexBuffer);
    if (meshIndexBuffer != 0) glDeleteBuffers(1, &meshIndexBuffer);
    // GLEW leaves this function pointer null where the driver lacks vertex arrays.
    if (vertexArray != 0 && glDeleteVertexArrays != nullptr) glDeleteVertexArrays(1, &vertexArray);
}

void Display::init(int32_t width, int32_t height) {
    pictureWidth = width;
    pictureHeight = height;
    windowWidth = width;
    windowHeight = height;

    // glGetString returns null on failure, which must not reach %s.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* glsl = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
    Sim68k::logMessage("OpenGL %s, GLSL %s", version != nullptr ? version : "?",
                       glsl != nullptr ? glsl : "?");

    // A core context needs a vertex array for any draw; a 2.1 driver may not have one.
    if (glGenVertexArrays != nullptr && glBindVertexArray != nullptr) {
        // Stays bound from here on, so the attribute settings made by bindQuad are recorded in it.
        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
    }

    defaultProgram.build();
    blurProgram.build();
    additiveProgram.build();
    thresholdProgram.build();

    glGenBuffers(1, &quadBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof kQuad, kQuad, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    pictureTarget.create(pictureWidth, pictureHeight);
    windowTargets[0].create(windowWidth, windowHeight);
    windowTargets[1].create(windowWidth, windowHeight);
    buildBlurChain();

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The blend the quad draws rely on for their alpha; drawAdditive replaces it for one draw and
    // then restores it.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    (void)glGetError();  // a core context refuses GL_TEXTURE_2D, which it does not need
    glActiveTexture(GL_TEXTURE0);
    glGenTextures(1, &frameTexture);

    // The layers follow the picture's size, not the window's, and resize leaves them alone. They
    // must stay equal in length, since drawGamePicture indexes them all with one counter.
    const size_t pixels = static_cast<size_t>(pictureWidth) * static_cast<size_t>(pictureHeight);
    framePixels.assign(pixels, kOpaqueBlack);
    overlayPixels.assign(pixels, kOpaqueBlack);
    composedPixels.assign(pixels, kOpaqueBlack);
    edgeFlags.assign(pixels, 0);
}

void Display::resize(int32_t width, int32_t height) {
    windowWidth = width;
    windowHeight = height;
    for (RenderTarget& target : windowTargets) {
        target.release();
        target.create(width, height);
    }
    buildBlurChain();
}

void Display::setViewport(int32_t width, int32_t height) {
    // The cached size starts at -1, so the first call gets through. A direct glViewport elsewhere
    // would make this test skip a change that is needed.
    if (width == viewportWidth && height == viewportHeight) return;
    glViewport(0, 0, width, height);
    viewportWidth = width;
    viewportHeight = height;
}

// The flag belongs to each program, not to the context. Stop one program before using another:
// otherwise the first keeps its flag, and a later request for it is skipped while the other is
// still current. A program without a positive name is not bound at all.
void Display::useProgram(ShaderProgram& program) {
    if (program.inUse || program.program <= 0) return;
    glUseProgram(static_cast<GLuint>(program.program));
    program.inUse = true;
}

void Display::stopProgram(ShaderProgram& program) {
    if (!program.inUse) return;
    glUseProgram(0);
    program.inUse = false;
}

void Display::bindQuad() {
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    // Sixteen bytes are the four floats of a vertex; the texture coordinate starts at byte 8,
    // after x and y. Both pointers are offsets into the buffer bound just above.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
}

void Display::aspectScale(float& sx, float& sy) const {
    letterboxScale(pictureWidth, pictureHeight, windowWidth, windowHeight, sx, sy);
}

// Expects the default program in use, the quad bound and the viewport set. A negative scale
// mirrors the picture.
void Display::drawQuad(float scaleX, float scaleY, float alpha) {
    float transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    transform[0] = scaleX;
    transform[5] = scaleY;
    defaultProgram.setTransform(transform);
    defaultProgram.setUVTransform(1.0f, 1.0f, 0.0f, 0.0f);
    defaultProgram.setColor(1.0f, 1.0f, 1.0f, alpha);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

// Leaves the target, program and quad bound for the drawing that follows, until composeFrame. The
// target is not cleared, so parts nobody draws keep the previous frame's pixels.
void Display::beginFrame() {
    pictureTarget.bindAsDestination();
    setViewport(pictureWidth, pictureHeight);
    useProgram(defaultProgram);
    bindQuad();
}

void Display::drawGamePicture() {
    std::lock_guard<std::mutex> guard(chips::displaySemaphore);
    // Runs before the blend, so a picture it paints is shown in this same frame.
    if (receivedFramePainter != nullptr) receivedFramePainter(*this);

    const size_t count = composedPixels.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t o = overlayPixels[i];
        const uint32_t f = framePixels[i];
        // The overlay lasts one frame: whoever paints it has to paint it again for the next.
        overlayPixels[i] = 0;
        const uint32_t a = o >> 24;
        if (a == 0) {
            composedPixels[i] = f;
            continue;
        }
        uint32_t out = 0;
        // Shifting by 8 divides by 256 rather than 255, so results come out slightly low: an
        // opaque overlay value of 200 gives 51000 >> 8 = 199. The largest sum, 255 * 255, gives
        // 254, so a result never spills into the next byte.
        for (int shift = 0; shift < 24; shift += 8) {
            out |= ((channel(f, shift) * (255 - a) + channel(o, shift) * a) >> 8) << shift;
        }
        out |= ((channel(f, 24) * (255 - a) + a * a) >> 8) << 24;
        composedPixels[i] = out;
    }

    if (visualEnhancements) {
        // Two-colour dither in aligned 2 by 2 blocks reads as its average colour.
        const size_t w = static_cast<size_t>(pictureWidth);
        // Blocks do not overlap, so writing in place cannot affect a later test. With an odd size
        // the last row or column is left as it is.
        for (int32_t y = 0; y + 1 < pictureHeight; y += 2) {
            for (int32_t x = 0; x + 1 < pictureWidth; x += 2) {
                const size_t i = static_cast<size_t>(y) * w + static_cast<size_t>(x);
                const uint32_t topLeft = composedPixels[i];
                const uint32_t topRight = composedPixels[i + 1];
                const uint32_t bottomLeft = composedPixels[i + w];
                const uint32_t bottomRight = composedPixels[i + w + 1];
                // Only a true checkerboard passes: both diagonals match and the two colours
                // differ. Opaque black and white become 0xFF7F7F7F in all four pixels.
                if (topLeft == bottomRight && topRight == bottomLeft && topLeft != topRight) {
                    const uint32_t mean = averageWords(topLeft, topRight);
                    composedPixels[i] = composedPixels[i + 1] = mean;
                    composedPixels[i + w] = composedPixels[i + w + 1] = mean;
                }
            }
        }
    }

    glBindTexture(GL_TEXTURE_2D, frameTexture);
    // The bytes are read in memory order, so red in a word's lowest byte matches GL_RGBA on a
    // little-endian machine.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pictureWidth, pictureHeight, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, composedPixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    setFiltering(false);
    // Picture row 0 at the top of the destination.
    drawQuad(1.0f, -1.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Display::drawPicturePlain() {
    useProgram(defaultProgram);
    // The picture target is still the destination since beginFrame. Binding it as source first
    // puts framebuffer 0 back, so the clear and the draw reach the window.
    pictureTarget.bindAsSource();
    setFiltering(false);
    setViewport(windowWidth, windowHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // A clear ignores the viewport and covers the whole window, which paints the bars.
    glClear(GL_COLOR_BUFFER_BIT);
    float sx = 1.0f;
    float sy = 1.0f;
    aspectScale(sx, sy);
    // No mirroring here: drawGamePicture has already turned the picture upright in the target.
    drawQuad(sx, sy, 1.0f);
    pictureTarget.unbind();
    stopProgram(defaultProgram);
}

void Display::drawPictureEnhanced(RenderTarget* target) {
    if (enhancementPass != nullptr) {
        enhancementPass(*this, target);
        return;
    }
    // No pass installed: the same picture with square pixels, into the target.
    useProgram(defaultProgram);
    // Must come before the destination is bound: releasing the picture target's own destination
    // role binds framebuffer 0, which would undo it.
    pictureTarget.bindAsSource();
    setFiltering(false);
    if (target != nullptr) target->bindAsDestination();
    const int32_t w = target != nullptr ? target->width : windowWidth;
    const int32_t h = target != nullptr ? target->height : windowHeight;
    setViewport(w, h);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    float sx = 1.0f;
    float sy = 1.0f;
    letterboxScale(pictureWidth, pictureHeight, w, h, sx, sy);
    drawQuad(sx, sy, 1.0f);
    pictureTarget.unbind();
    if (target != nullptr) target->unbind();
    stopProgram(defaultProgram);
}

// Stretches the whole source over the whole destination, blended and without a clear. The quad
// must be bound already, and source and destination must differ, because binding one target in the
// second role drops the first. A null destination binds nothing: it relies on earlier draws having
// gone back to framebuffer 0.
void Display::drawTarget(RenderTarget& source, RenderTarget* destination, float alpha,
                         bool linear) {
    const int32_t w = destination != nullptr ? destination->width : windowWidth;
    const int32_t h = destination != nullptr ? destination->height : windowHeight;
    useProgram(defaultProgram);
    source.bindAsSource();
    if (destination != nullptr) destination->bindAsDestination();
    setFiltering(linear);
    setViewport(w, h);
    drawQuad(1.0f, 1.0f, alpha);
    source.unbind();
    if (destination != nullptr) destination->unbind();
    stopProgram(defaultProgram);
}

void Display::drawThreshold(RenderTarget& source, RenderTarget* destination, float threshold) {
    const int32_t w = destination != nullptr ? destination->width : windowWidth;
    const int32_t h = destination != nullptr ? destination->height : windowHeight;
    useProgram(thresholdProgram);
    source.bindAsSource();
    setFiltering(false);
    if (destination != nullptr) destination->bindAsDestination();
    setViewport(w, h);
    // A uniform goes to the program in use, so this has to follow useProgram.
    glUniform1f(thresholdProgram.threshold, threshold);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    source.unbind();
    if (destination != nullptr) destination->unbind();
    stopProgram(thresholdProgram);
}

void Display::drawAdditive(RenderTarget& source, RenderTarget* destination, float intensity) {
    const int32_t w = destination != nullptr ? destination->width : windowWidth;
    const int32_t h = destination != nullptr ? destination->height : windowHeight;
    useProgram(additiveProgram);
    source.bindAsSource();
    setFiltering(true);
    if (destination != nullptr) destination->bindAsDestination();
    setViewport(w, h);
    glUniform1f(additiveProgram.intensity, intensity);
    // Source and destination are summed, and an RGBA8 target clamps the sum at full brightness.
    glBlendFunc(GL_ONE, GL_ONE);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    source.unbind();
    if (destination != nullptr) destination->unbind();
    stopProgram(additiveProgram);
}

void Display::buildBlurChain() {
    // Creating over live targets would leak them.
    destroyBlurChain();
    const int32_t larger = std::max(windowWidth, windowHeight);
    if (larger <= 0) return;
    // The largest power of two that fits the larger side, down to 1 by 1.
    const int levels = std::bit_width(static_cast<uint32_t>(larger));
    // Level k has side 2^k: a larger side of 1920 gives 11 levels, 1 to 1024, and 1023 gives 10,
    // up to 512.
    blurTargets.resize(static_cast<size_t>(levels));
    for (int k = 0; k < levels; ++k) {
        blurTargets[static_cast<size_t>(k)].create(1 << k, 1 << k);
    }
}

void Display::destroyBlurChain() {
    for (RenderTarget& target : blurTargets) target.release();
    blurTargets.clear();
}

// Overwrites a, so what it held must have been used before. Each linear halving samples between
// four texels and so averages them; the smallest levels therefore spread light the furthest. The 1
// by 1 level is drawn over a first, and the larger ones are then added to it.
void Display::blurChain(RenderTarget& b, RenderTarget& a) {
    const size_t n = blurTargets.size();
    if (n == 0) return;
    drawTarget(b, &blurTargets[n - 1], 1.0f, false);
    for (size_t i = 1; i < n; ++i) drawTarget(blurTargets[n - i], &blurTargets[n - i - 1], 1.0f, true);
    drawTarget(blurTargets[0], &a, 1.0f, false);
    for (size_t i = 1; i < n; ++i) drawAdditive(blurTargets[i], &a, 1.0f);
}

void Display::composeFrame() {
    // The default program has been in use since beginFrame; its flag must be lowered before
    // another program takes over.
    stopProgram(defaultProgram);
    if (visualEnhancements) {
        RenderTarget& a = windowTargets[0];
        RenderTarget& b = windowTargets[1];
        drawPictureEnhanced(&a);
        // An installed pass may have pointed the attributes at its own buffers, and the draws
        // below need the quad.
        bindQuad();
        // The picture has to reach the window now, because blurChain reuses a for the glow.
        drawTarget(a, nullptr, 1.0f, false);
        if (glowEnabled) {
            drawThreshold(a, &b, 0.7f);
            blurChain(b, a);
            // With flicker between 0.5 and 1 the glow's strength is 0.25 to 0.3; before the first
            // advanceFlicker it is 0.2.
            drawAdditive(a, nullptr, 0.2f + 0.1f * flicker);
        }
    } else {
        drawPicturePlain();
    }
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glFlush();
}

void Display::advanceFlicker(float step) {
    // Kept within one period: a phase that grew for days would lose the step in its rounding.
    flickerPhase = std::fmod(flickerPhase + step, 1.0f);
    // A phase of 0.95 and a step of 0.1 wrap to 0.05. A negative step can leave a negative phase,
    // which the sine accepts.
    flicker = flickerForPhase(flickerPhase);
}

void convertCapturedFrame(const chips::SegmentList& segments) {
    Display* target = theDisplay;
    // The converter gets a bare pointer without a length, so the layer must have exactly the
    // expected size. Before init it is empty, and the frame is dropped.
    if (target == nullptr || target->framePixels.size() != static_cast<size_t>(render::kPicturePixels)) return;
    render::ChunkyFrame frame;
    frame.framePixels = target->framePixels.data();
    render::planarToChunky(segments, frame);
}
