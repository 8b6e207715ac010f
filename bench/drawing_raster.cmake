hollam_add_benchmark(drawing_raster SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawing_raster.cpp LIBS hollam_drawing)
