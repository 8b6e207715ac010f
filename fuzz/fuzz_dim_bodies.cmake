hollam_add_fuzzer(fuzz_dim_bodies SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_dim_bodies.cpp LIBS hollam_drawing)
