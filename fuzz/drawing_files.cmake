# Whole .tn1 and .tn2 files through the drawing models, plain and packed.
hollam_add_fuzzer(fuzz_drawing_files SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawing_files.cpp LIBS hollam_drawing)
