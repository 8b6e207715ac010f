hollam_add_fuzzer(fuzz_layer_files SOURCES ${CMAKE_CURRENT_LIST_DIR}/layer_files.cpp LIBS hollam_drawing)
