hollam_add_benchmark(drawing_affine SOURCES drawing_affine.cpp LIBS hollam)
