hollam_add_benchmark(drawing_blocks SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawing_blocks.cpp LIBS hollam_drawing)
