hollam_add_benchmark(cad_snapping SOURCES ${CMAKE_CURRENT_LIST_DIR}/cad_snapping.cpp LIBS hollam_editors)
