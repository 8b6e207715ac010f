hollam_add_benchmark(drawing_files SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawing_files.cpp LIBS hollam_drawing)
