# The DXF import converters over whatever the reader makes of the input.
hollam_add_fuzzer(fuzz_dxf_import SOURCES ${CMAKE_CURRENT_LIST_DIR}/dxf_import.cpp LIBS hollam_dxf)
