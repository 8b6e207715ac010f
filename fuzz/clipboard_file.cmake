# The clipboard file that CAD and CAM views paste from.
hollam_add_fuzzer(fuzz_clipboard_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/clipboard_file.cpp LIBS hollam_drawing)
