hollam_add_benchmark(drawgeom_render SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawgeom_render.cpp LIBS hollam_drawing)
