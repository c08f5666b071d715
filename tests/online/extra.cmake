# The two-process test starts a second program that hosts or joins a lobby.
add_executable(online_peer ${dir}/peer_process.cpp)
target_link_libraries(online_peer PRIVATE vx_online)
add_dependencies(online_tests online_peer)
target_compile_definitions(online_tests PRIVATE VX_ONLINE_PEER="$<TARGET_FILE:online_peer>")
target_link_libraries(online_tests PRIVATE vx_runner)
