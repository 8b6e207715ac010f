hollam_add_fuzzer(fuzz_ini_reader SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_ini_reader.cpp LIBS hollam_core)
