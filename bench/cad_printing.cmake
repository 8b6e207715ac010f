hollam_add_benchmark(cad_printing SOURCES ${CMAKE_CURRENT_LIST_DIR}/cad_printing.cpp LIBS hollam_editors)
