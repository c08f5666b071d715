// The pixel-art enhancement pass on the display: the graph and index list of enhance.h, drawn as
// reshaped pixel cells over the fixed mesh vertex buffer.
#pragma once

class Display;
struct RenderTarget;

namespace enhance {

// Draws the display's composed picture (sampling its picture target) into `target`, or into the
// window when it is null, letterboxed. Creates the mesh buffers on first use; the display deletes
// them. Install it as the display's enhancement pass.
void drawPictureEnhanced(Display& display, RenderTarget* target);

// Makes drawPictureEnhanced the display's enhancement pass.
void installEnhancementPass(Display& display);

}  // namespace enhance
