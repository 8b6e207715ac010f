hollam_add_benchmark(drawgeom_grips SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawgeom_grips.cpp LIBS hollam_drawing)
