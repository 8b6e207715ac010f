# The check that a file looks like a DXF file before it is read.
hollam_add_fuzzer(fuzz_dxf_file_check SOURCES ${CMAKE_CURRENT_LIST_DIR}/dxf_file_check.cpp LIBS hollam_dxf)
target_include_directories(fuzz_dxf_file_check PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
