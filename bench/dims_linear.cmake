hollam_add_benchmark(dims_linear SOURCES ${CMAKE_CURRENT_LIST_DIR}/dims_linear.cpp LIBS hollam)
