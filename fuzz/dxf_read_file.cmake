# The reader, the writer and the plot, as the DXF library holds them.
hollam_add_fuzzer(fuzz_dxf_read_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/dxf_read_file.cpp LIBS hollam_dxf)
target_include_directories(fuzz_dxf_read_file PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
