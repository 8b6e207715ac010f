hollam_add_fuzzer(fuzz_drawing_block SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_drawing_block.cpp LIBS hollam_drawing)
