// The program's version, set once in the build (the project's version in CMakeLists.txt).
#pragma once

namespace platform {

extern const char* const kProgramVersion;

}  // namespace platform
