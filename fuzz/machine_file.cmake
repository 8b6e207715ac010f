# The machine-file reader and the template expansion of the G-code output.
hollam_add_fuzzer(fuzz_machine_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/machine_file.cpp LIBS hollam_models)
