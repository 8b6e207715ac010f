hollam_add_benchmark(snapshot SOURCES ${CMAKE_CURRENT_LIST_DIR}/snapshot.cpp LIBS hollam_core)
