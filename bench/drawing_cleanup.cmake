hollam_add_benchmark(drawing_cleanup SOURCES drawing_cleanup.cpp LIBS hollam_drawing GEOS::geos_c)
