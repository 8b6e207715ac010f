hollam_add_benchmark(drawgeom_snaps SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawgeom_snaps.cpp LIBS hollam_drawing)
