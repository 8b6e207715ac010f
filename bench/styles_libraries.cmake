hollam_add_benchmark(styles_libraries SOURCES ${CMAKE_CURRENT_LIST_DIR}/styles_libraries.cpp LIBS hollam_drawing)
