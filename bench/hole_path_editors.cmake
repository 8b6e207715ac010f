hollam_add_benchmark(hole_path_editors SOURCES ${CMAKE_CURRENT_LIST_DIR}/hole_path_editors.cpp LIBS hollam_editors)
target_compile_definitions(bench_hole_path_editors PRIVATE HOLLAM_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
