# On the system heap, not the programs' one: the kernel's speed must not depend on it.
add_executable(bench_geokernel_repeat geokernel_repeat.cpp)
target_link_libraries(bench_geokernel_repeat PRIVATE benchmark::benchmark hollam_geokernel)
