hollam_add_benchmark(shape_editors SOURCES ${CMAKE_CURRENT_LIST_DIR}/shape_editors.cpp LIBS hollam_editors)
target_compile_definitions(bench_shape_editors PRIVATE HOLLAM_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
