// Everything the host draws with OpenGL: the 320 by 200 picture in three layers (the converted
// game frame, the overlay the front-end screens paint, and their composition), the render
// targets, the four shader programs and the full-screen quad. Each frame the picture is drawn
// into the picture target and from there into the window, letterboxed, either as square pixels
// or, with visual enhancements, through the enhancement pass and the glow.
#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <vector>

#include "chips/copper.h"
#include "render/enhance.h"
#include "render/shader.h"

// An OpenGL framebuffer with one RGBA8 colour texture (nearest filtering, clamped), and how it is
// bound right now, so that each draw binds and releases only what it must.
struct RenderTarget {
    enum Bound : int32_t { Nothing = 0, AsDestination = 1, AsSource = 2 };

    int32_t width = 0;
    int32_t height = 0;
    GLuint framebuffer = 0;
    GLuint texture = 0;
    int32_t bound = Nothing;

    // Makes a cleared (opaque black) target of the size; an incomplete framebuffer is logged and
    // kept.
    void create(int32_t w, int32_t h);
    // Releases the bindings and deletes the framebuffer and texture.
    void release();

    void bindAsDestination();
    void bindAsSource();
    // After a draw: a source unbinds its texture, a destination goes back to the window.
    void unbind();
};

// How the picture fits a destination of W by H: the fraction of the clip square it covers in x
// and y, centred, keeping the picture's aspect (bars left and right or top and bottom).
void letterboxScale(int32_t pictureWidth, int32_t pictureHeight, int32_t W, int32_t H, float& sx,
                    float& sy);

// The flicker of the glow for a phase: between 0.5 and 1.
float flickerForPhase(float phase);

class Display;
// The pixel-art enhancement pass: draws `composedPixels` (sampling `pictureTarget`) into
// `target`, or into the window when it is null, letterboxed. Installed by the code that builds
// it; it may create its buffers on first use in `meshVertexBuffer`, `meshIndices` and
// `meshIndexBuffer`, which the display deletes.
using EnhancementPass = void (*)(Display& display, RenderTarget* target);
// Paints the newest picture received from the online peer into `framePixels` (viewing machine);
// called with the display semaphore (chips::displaySemaphore) held.
using ReceivedFramePainter = void (*)(Display& display);

class Display {
public:
    Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    // Deletes what init created; the GL context must still be current.
    virtual ~Display();

    // Picture of width by height; creates programs, buffers, targets and layers. Needs a current
    // GL context.
    virtual void init(int32_t width, int32_t height);
    // The window's client size changed: the window-size targets and the blur chain follow.
    void resize(int32_t width, int32_t height);

    // The frame: beginFrame binds the picture target for the states' render, composeFrame draws
    // the picture into the window.
    void beginFrame();
    void composeFrame();

    // Composes the overlay over the game frame, clears the overlay, and draws the composition
    // into the current destination (a state's render calls it). Holds the display semaphore
    // (chips::displaySemaphore) meanwhile, since the game thread writes `framePixels`.
    void drawGamePicture();
    // The picture target into the window, square pixels, letterboxed.
    void drawPicturePlain();
    // The enhancement pass into `target` (null: the window); square pixels while no pass is
    // installed.
    void drawPictureEnhanced(RenderTarget* target);
    // Copies one target into another (null: the window) at the given alpha.
    void drawTarget(RenderTarget& source, RenderTarget* destination, float alpha, bool linear);
    void drawThreshold(RenderTarget& source, RenderTarget* destination, float threshold);
    void drawAdditive(RenderTarget& source, RenderTarget* destination, float intensity);
    // The glow's blur: B shrunk through the chain of square targets, and every level added into
    // A.
    void blurChain(RenderTarget& b, RenderTarget& a);
    void buildBlurChain();
    void destroyBlurChain();

    // Binds the full-screen quad: attribute 0 position, attribute 1 texture coordinate.
    void bindQuad();
    // The letterbox of the picture inside the window.
    void aspectScale(float& sx, float& sy) const;
    // Sets the viewport (0, 0, width, height) unless it is already so.
    void setViewport(int32_t width, int32_t height);
    void useProgram(ShaderProgram& program);
    void stopProgram(ShaderProgram& program);
    // Draws the quad with the default program: identity transform with the given scale in x
    // and y, default texture-coordinate transform, colour (1, 1, 1, alpha).
    void drawQuad(float scaleX, float scaleY, float alpha);

    // Advances the glow's flicker by one tick's random step.
    void advanceFlicker(float step);

    int32_t pictureWidth = 0;
    int32_t pictureHeight = 0;
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    int32_t viewportHeight = -1;
    int32_t viewportWidth = -1;
    GLuint vertexArray = 0;
    GLuint quadBuffer = 0;
    GLuint frameTexture = 0;
    float flicker = 0.0f;
    float flickerPhase = 0.0f;
    // RGBA words (red in the lowest byte, alpha in the highest), row-major from the top line.
    std::vector<uint32_t> framePixels;
    std::vector<uint32_t> overlayPixels;
    std::vector<uint32_t> composedPixels;
    std::vector<uint8_t> edgeFlags;
    DefaultShaderProgram defaultProgram;
    BlurShaderProgram blurProgram;
    AdditiveShaderProgram additiveProgram;
    ThresholdShaderProgram thresholdProgram;
    RenderTarget pictureTarget;
    RenderTarget windowTargets[2];  // A: the enhanced picture, B: the glow's threshold image
    std::vector<RenderTarget> blurTargets;
    GLuint meshVertexBuffer = 0;
    std::vector<uint32_t> meshIndices;
    GLuint meshIndexBuffer = 0;
    enhance::PassScratch enhancementScratch;  // the pass's memory between frames
    bool glowEnabled = true;  // the manual screen turns the glow off while it is shown

    // The visual-enhancements option; the application copies it here before every frame.
    bool visualEnhancements = true;
    EnhancementPass enhancementPass = nullptr;
    ReceivedFramePainter receivedFramePainter = nullptr;
};

// The one display, created by the application; null outside its lifetime.
extern Display* theDisplay;

// The copper capture's consumer (game thread, display semaphore held): the captured frame's
// segments become `framePixels` of the display. Nothing happens while there is no display.
void convertCapturedFrame(const chips::SegmentList& segments);
