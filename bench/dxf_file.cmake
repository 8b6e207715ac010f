# The DXF file reader and writer beside dxflib (libdxflib-dev) on the same files.
pkg_check_modules(DXFLIB IMPORTED_TARGET dxflib)
if(DXFLIB_FOUND)
    hollam_add_benchmark(dxf_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/dxf_file.cpp LIBS hollam_dxf PkgConfig::DXFLIB)
endif()
