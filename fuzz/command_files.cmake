# The command catalogue, the aliases and the user command scripts read at start-up.
hollam_add_fuzzer(fuzz_command_files SOURCES ${CMAKE_CURRENT_LIST_DIR}/command_files.cpp LIBS hollam_editors)
