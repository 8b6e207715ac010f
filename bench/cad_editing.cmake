hollam_add_benchmark(cad_editing SOURCES ${CMAKE_CURRENT_LIST_DIR}/cad_editing.cpp LIBS hollam_editors)
