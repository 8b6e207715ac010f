hollam_add_fuzzer(fuzz_zip_unpack SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_zip_unpack.cpp LIBS hollam_core)
