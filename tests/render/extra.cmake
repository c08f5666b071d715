# A headless GL context and fixture files (PNG pages) for the texture, font, overlay and
# enhancement tests.
target_link_libraries(render_tests PRIVATE vx_fixtures)

# The shaders' GLSL 1.20 variant, on a driver told before it loads to offer only that: a process
# of its own.
add_test(NAME render_tests.glsl120 COMMAND render_tests --gtest_filter=ShaderProgramsGlsl120.*)
set_tests_properties(render_tests.glsl120 PROPERTIES ENVIRONMENT "VX_GL_LEGACY=1;${VX_TEST_ENVIRONMENT}")
