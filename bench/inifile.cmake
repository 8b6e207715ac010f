hollam_add_benchmark(inifile SOURCES ${CMAKE_CURRENT_LIST_DIR}/inifile.cpp LIBS hollam_core)
