# Fonts, localisation and subtitle files made from tables, and a headless GL context.
target_link_libraries(text_tests PRIVATE vx_fixtures)
# Where the data-set table of the fixture tool lies.
target_compile_definitions(text_tests PRIVATE VX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
