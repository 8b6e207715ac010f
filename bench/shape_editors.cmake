hollam_add_benchmark(shape_editors SOURCES ${CMAKE_CURRENT_LIST_DIR}/shape_editors.cpp LIBS hollam_editors)
