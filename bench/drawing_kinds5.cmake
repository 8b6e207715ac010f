hollam_add_benchmark(drawing_kinds5 SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawing_kinds5.cpp LIBS hollam_drawing)
