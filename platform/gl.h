// The OpenGL entry points, loaded once a context is current.
#pragma once

#include <GL/glew.h>

#include <string>

namespace platform {

// Loads the entry points for the current context. False, with the reason, when the driver does
// not give the shader and framebuffer functions the renderer needs.
bool loadGlEntryPoints(std::string* error);

// Keeps the OpenGL driver libraries this process has loaded in memory until it ends. The Mesa
// driver leaves allocations behind when it is unloaded at shutdown, which the leak checker would
// otherwise report against a module it can no longer name. Call it once a context exists.
void keepGlDriverLoaded();

// The shading-language version line the UI layer's own shaders are written for: "#version 150"
// on drivers with GLSL 1.50 or later, "#version 120" below.
const char* uiShaderVersion();

}  // namespace platform
