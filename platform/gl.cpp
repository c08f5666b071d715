#include "platform/gl.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

bool loadGlEntryPoints(std::string* error) {
    glewExperimental = GL_TRUE;
    const GLenum result = glewInit();
    // Debian's GLEW asks GLX for its display even on an EGL context, and reports that it has none
    // although it has loaded every entry point; the functions checked below decide.
    if (result != GLEW_OK && result != GLEW_ERROR_NO_GLX_DISPLAY) {
        if (error != nullptr) {
            *error = reinterpret_cast<const char*>(glewGetErrorString(result));
        }
        return false;
    }
    (void)glGetError();  // glewInit leaves an error behind on core contexts
    if (glCreateShader == nullptr || glGenFramebuffers == nullptr || glGenBuffers == nullptr ||
        glUseProgram == nullptr) {
        if (error != nullptr) *error = "the OpenGL driver has no shaders or framebuffers";
        return false;
    }
    return true;
}

void keepGlDriverLoaded() {
    // The GL loaders and the driver modules they loaded ("/dri/<name>_dri.so"), by path.
    std::vector<std::string> libraries;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const std::string_view path = info->dlpi_name != nullptr ? info->dlpi_name : "";
            const size_t slash = path.rfind('/');
            const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
            const bool driver = path.find("/dri/") != std::string_view::npos && name.ends_with("_dri.so");
            const bool loader = name.starts_with("libEGL") || name.starts_with("libGL");
            if (driver || loader) static_cast<std::vector<std::string>*>(data)->emplace_back(path);
            return 0;
        },
        &libraries);
    // Already loaded, so this only marks them: nothing new is loaded.
    for (const std::string& library : libraries) {
        dlopen(library.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

const char* uiShaderVersion() {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
    const float version = text != nullptr ? std::strtof(text, nullptr) : 0.0f;
    return version >= 1.5f ? "#version 150" : "#version 120";
}

}  // namespace platform
