hollam_add_benchmark(cadview SOURCES ${CMAKE_CURRENT_LIST_DIR}/cadview.cpp LIBS hollam_editors)
