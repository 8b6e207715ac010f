hollam_add_benchmark(preview_windows SOURCES ${CMAKE_CURRENT_LIST_DIR}/preview_windows.cpp LIBS hollam_controls)
