hollam_add_benchmark(dims SOURCES ${CMAKE_CURRENT_LIST_DIR}/dims.cpp LIBS hollam_drawing)
