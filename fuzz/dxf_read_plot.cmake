# Read, then plot: any file read into a store draws in bounded time without fault.
hollam_add_fuzzer(fuzz_dxf_read_plot SOURCES ${CMAKE_CURRENT_LIST_DIR}/dxf_read_plot.cpp LIBS hollam_dxf)
target_include_directories(fuzz_dxf_read_plot PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
