hollam_add_benchmark(geokernel_regions SOURCES geokernel_regions.cpp LIBS hollam_geokernel GEOS::geos_c)
