/*
 * Draws the composed picture as a mesh of reshaped pixel cells. Each frame the CPU pass turns the
 * composed pixels into a triangle index list, which is uploaded and drawn over a vertex buffer
 * kept in the display between frames. The picture's colours come from its texture, and the mesh is
 * letterboxed into either a render target or the window. Buffers and scratch memory live in the
 * display, so the functions here hold no state of their own.
 */
#include "render/enhance_gl.h"

#include "render/display.h"
#include "render/enhance.h"

namespace enhance {

namespace {

// The vertex buffer never changes and the index array is sized once for the worst case, so a
// frame allocates nothing.
void prepareBuffers(Display& display, size_t pixels) {
    if (display.edgeFlags.size() != pixels) display.edgeFlags.assign(pixels, 0);
    // Grows only: a smaller picture keeps the larger array. At 18 indices per pixel, 256 x 240
    // needs 1,105,920 entries.
    if (display.meshIndices.size() < pixels * kMaxIndicesPerPixel) {
        display.meshIndices.assign(pixels * kMaxIndicesPerPixel, 0);
    }
    if (display.meshVertexBuffer == 0) {
        const std::vector<float> vertices =
            buildEnhancementVertices(display.pictureWidth, display.pictureHeight);
        glGenBuffers(1, &display.meshVertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, display.meshVertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                     vertices.data(), GL_STATIC_DRAW);
    }
    if (display.meshIndexBuffer == 0) glGenBuffers(1, &display.meshIndexBuffer);
}

}  // namespace

void drawPictureEnhanced(Display& display, RenderTarget* target) {
    const int32_t width = display.pictureWidth;
    const int32_t height = display.pictureHeight;
    // Clamping negatives to zero first keeps the conversion to size_t from wrapping to a huge
    // count.
    const size_t pixels = static_cast<size_t>(width > 0 ? width : 0) * (height > 0 ? height : 0);
    // The graph reads width x height pixels, so a composed picture of another size must not reach
    // it.
    if (pixels == 0 || display.composedPixels.size() != pixels) return;
    prepareBuffers(display, pixels);

    const size_t count = enhancePicture(width, height, display.composedPixels.data(),
                                        display.edgeFlags.data(), display.meshIndices.data(),
                                        display.enhancementScratch);

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, display.meshIndexBuffer);
    // Uploads just the count indices written this frame, not the worst-case array.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(uint32_t)),
                 display.meshIndices.data(), GL_DYNAMIC_DRAW);

    glBindBuffer(GL_ARRAY_BUFFER, display.meshVertexBuffer);
    const auto stride = static_cast<GLsizei>(kFloatsPerVertex * sizeof(float));
    // Attribute pointers latch the buffer bound to GL_ARRAY_BUFFER at this moment, so the bind
    // above must come first.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);

    display.useProgram(display.defaultProgram);
    display.pictureTarget.bindAsSource();
    if (target != nullptr) target->bindAsDestination();
    // A cell's vertices all share one texture coordinate, so nearest sampling gives it a single
    // unblended colour.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    const int32_t w = target != nullptr ? target->width : display.windowWidth;
    const int32_t h = target != nullptr ? target->height : display.windowHeight;
    display.setViewport(w, h);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    float sx = 1.0f;
    float sy = 1.0f;
    letterboxScale(width, height, w, h, sx, sy);
    // Picture point (x, y) lands at clip (sx (2x / width - 1), sy (1 - 2y / height)).
    float transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // With width 256 and sx 1, x = 0 maps to -1 and x = 256 to 1.
    transform[0] = 2.0f * sx / static_cast<float>(width);
    transform[5] = -2.0f * sy / static_cast<float>(height);
    transform[12] = -sx;
    transform[13] = sy;
    display.defaultProgram.setTransform(transform);
    // The picture target holds picture row 0 at the top of its texture: sample 1 - v.
    display.defaultProgram.setUVTransform(1.0f, -1.0f, 0.0f, 1.0f);
    display.defaultProgram.setColor(1.0f, 1.0f, 1.0f, 1.0f);

    // With an index buffer bound, the null pointer means byte offset 0 in it.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, nullptr);

    display.pictureTarget.unbind();
    if (target != nullptr) target->unbind();
    display.stopProgram(display.defaultProgram);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Stores just the function pointer; GL buffers are created on the first draw that has a picture.
void installEnhancementPass(Display& display) { display.enhancementPass = &drawPictureEnhanced; }

}  // namespace enhance
