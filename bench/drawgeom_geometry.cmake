pkg_check_modules(POLYCLIPPING REQUIRED IMPORTED_TARGET polyclipping)
hollam_add_benchmark(drawgeom_geometry SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawgeom_geometry.cpp
    LIBS hollam_drawing PkgConfig::POLYCLIPPING)
