# The display tests run blits through the emulated blitter, installed into the instruction hook.
if(TARGET game_tests)
  target_link_libraries(game_tests PRIVATE vx_chips)
  # The generated-stubs test and the entry-name test read source files of the game library.
  target_compile_definitions(game_tests PRIVATE VX_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
endif()
# Resource loading: the RNC packer and the level fixtures are support code of the game tests; the
# unpacking benchmark packs its file with the same packer.
# Both live in the synthetic-game library.
if(TARGET game_tests)
  target_link_libraries(game_tests PRIVATE vx_synthetic_game)
endif()
if(TARGET game_bench)
  target_link_libraries(game_bench PRIVATE vx_synthetic_game)
endif()
# The bob drawing and playfield redraw benchmarks run their blits through the emulated blitter.
if(TARGET game_bench)
  target_link_libraries(game_bench PRIVATE vx_chips)
endif()
# The whole-game benchmark converts each captured frame into the picture, as the display does.
if(TARGET game_bench)
  target_link_libraries(game_bench PRIVATE vx_render vx_chips)
endif()
