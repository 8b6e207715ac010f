# The DXF export of a drawing beside dxflib (libdxflib-dev) writing the same lines, arcs and
# polylines.
pkg_check_modules(DXFLIB IMPORTED_TARGET dxflib)
if(DXFLIB_FOUND)
    hollam_add_benchmark(dxf_export SOURCES ${CMAKE_CURRENT_LIST_DIR}/dxf_export.cpp LIBS hollam_dxf PkgConfig::DXFLIB)
endif()
