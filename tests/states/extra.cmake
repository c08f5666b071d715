# The application-driven test runs the real application on a headless GL context.
target_link_libraries(states_tests PRIVATE vx_app vx_fixtures PNG::PNG vx_xsession)
# A game under the front end: the synthetic game's whole-game run.
target_link_libraries(states_tests PRIVATE vx_synthetic_game)
