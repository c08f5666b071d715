# The application tests need a headless GL context; the end-to-end test runs the program itself
# on the synthetic game.
target_link_libraries(app_tests PRIVATE vx_fixtures vx_synthetic_game vx_xsession vx_uitext)
# A window sent away and brought back on the X server, as a person does it.
target_sources(app_tests PRIVATE ${dir}/window_away.cpp)
# The X11 headers' Display and Screen are not the program's: the files that talk to the X server
# themselves stay out of the tests' unity batches.
set_source_files_properties(${dir}/window_away.cpp ${dir}/clipboard_owner.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# The menus read back from a window and driven with keys: a library, so that it keeps the build's
# optimisation (it reads every pixel of the pictures the cases wait on), and the race checker
# leaves it alone as it does the other picture readers.
add_library(vx_menu_screen STATIC ${dir}/menu_screen.cpp)
target_link_libraries(vx_menu_screen PUBLIC vx_xsession)
if(VX_TSAN)
  target_compile_options(vx_menu_screen PRIVATE -fno-sanitize=thread)
endif()
target_link_libraries(app_tests PRIVATE vx_menu_screen)
# Text of another program's on the X server's clipboard, for the accept dialog to paste.
target_sources(app_tests PRIVATE ${dir}/clipboard_owner.cpp)
add_dependencies(app_tests vexmoor)
target_compile_definitions(app_tests PRIVATE VX_PROGRAM_PATH="$<TARGET_FILE:vexmoor>")
# The two-process online test runs two drivers of the real application that talk over loopback.
add_executable(app_duo_player ${dir}/duo_player.cpp)
target_link_libraries(app_duo_player PRIVATE vx_app vx_fixtures)
add_dependencies(app_tests app_duo_player)
target_compile_definitions(app_tests PRIVATE VX_DUO_PLAYER="$<TARGET_FILE:app_duo_player>")
# What the program costs while it waits (see README's developer notes): the game thread on the
# synthetic game and the headless application, timed. Built with the tests, run by hand.
add_executable(app_idle_cost ${dir}/idle_cost.cpp ${dir}/window_away.cpp)
# One translation unit cannot hold both: idle_cost.cpp uses the program's Display, window_away.cpp X11's.
set_target_properties(app_idle_cost PROPERTIES UNITY_BUILD OFF)
target_link_libraries(app_idle_cost PRIVATE vx_app vx_synthetic_game vx_render vx_chips vx_xsession)
# It also runs the program itself in an X window, shown and minimised.
add_dependencies(app_idle_cost vexmoor)
target_compile_definitions(app_idle_cost PRIVATE VX_PROGRAM_PATH="$<TARGET_FILE:vexmoor>")
