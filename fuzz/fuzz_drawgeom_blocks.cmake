hollam_add_fuzzer(fuzz_drawgeom_blocks SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_drawgeom_blocks.cpp LIBS hollam)
