# The display tests run blits through the emulated blitter, installed into the instruction hook.
if(TARGET game_tests)
  target_link_libraries(game_tests PRIVATE vx_chips)
endif()
