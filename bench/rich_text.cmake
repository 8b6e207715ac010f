hollam_add_benchmark(rich_text SOURCES ${CMAKE_CURRENT_LIST_DIR}/rich_text.cpp LIBS hollam_platform)
