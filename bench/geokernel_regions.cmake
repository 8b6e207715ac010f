pkg_check_modules(POLYCLIPPING REQUIRED IMPORTED_TARGET polyclipping)
hollam_add_benchmark(geokernel_regions SOURCES geokernel_regions.cpp
    LIBS hollam_geokernel GEOS::geos_c PkgConfig::POLYCLIPPING)
