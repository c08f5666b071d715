# The application tests need a headless GL context; the end-to-end test runs the program itself
# on the synthetic game.
target_link_libraries(app_tests PRIVATE vx_fixtures vx_synthetic_game)
add_dependencies(app_tests vexmoor)
target_compile_definitions(app_tests PRIVATE VX_PROGRAM_PATH="$<TARGET_FILE:vexmoor>")
