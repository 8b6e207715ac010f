hollam_add_benchmark(cad_command_line SOURCES ${CMAKE_CURRENT_LIST_DIR}/cad_command_line.cpp LIBS hollam_editors)
