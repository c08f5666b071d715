# The tests and the benchmark make their Ogg Vorbis fixtures with libvorbisenc.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
if(TARGET audio_tests)
  target_link_libraries(audio_tests PRIVATE PkgConfig::VORBISENC)
endif()
if(TARGET audio_bench)
  target_link_libraries(audio_bench PRIVATE PkgConfig::VORBISENC)
endif()
