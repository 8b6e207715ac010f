hollam_add_fuzzer(fuzz_blx_reader SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_blx_reader.cpp LIBS hollam_simulator)
