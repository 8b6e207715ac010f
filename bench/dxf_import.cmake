# The DXF import into a drawing beside dxflib (libdxflib-dev) loading the same file.
pkg_check_modules(DXFLIB IMPORTED_TARGET dxflib)
if(DXFLIB_FOUND)
    hollam_add_benchmark(dxf_import SOURCES ${CMAKE_CURRENT_LIST_DIR}/dxf_import.cpp LIBS hollam_dxf PkgConfig::DXFLIB)
endif()
