hollam_add_benchmark(drawing_inserts SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawing_inserts.cpp LIBS hollam_drawing)
