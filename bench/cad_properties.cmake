hollam_add_benchmark(cad_properties SOURCES ${CMAKE_CURRENT_LIST_DIR}/cad_properties.cpp LIBS hollam_editors)
