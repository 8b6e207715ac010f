# The simulation record (".blx" bytes).
hollam_add_fuzzer(fuzz_simulation_record SOURCES ${CMAKE_CURRENT_LIST_DIR}/simulation_record.cpp LIBS hollam_core)
