# Importing a long chain of nested blocks beside dxflib loading the same files.
pkg_check_modules(DXFLIB IMPORTED_TARGET dxflib)
if(DXFLIB_FOUND)
    hollam_add_benchmark(dxf_block_chain SOURCES ${CMAKE_CURRENT_LIST_DIR}/dxf_block_chain.cpp LIBS hollam_dxf PkgConfig::DXFLIB)
endif()
