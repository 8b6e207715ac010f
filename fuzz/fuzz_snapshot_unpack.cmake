hollam_add_fuzzer(fuzz_snapshot_unpack SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_snapshot_unpack.cpp LIBS hollam_core)
