# The library folders' files as start-up reads them.
hollam_add_fuzzer(fuzz_style_folders SOURCES ${CMAKE_CURRENT_LIST_DIR}/style_folders.cpp LIBS hollam_drawing)
