hollam_add_fuzzer(fuzz_styles_readers SOURCES ${CMAKE_CURRENT_LIST_DIR}/styles_readers.cpp LIBS hollam_drawing)
