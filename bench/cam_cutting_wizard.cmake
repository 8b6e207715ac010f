# The cutting wizard's Finish on the box project (nesting and CAM documents) beside the
# nesting run alone on the same parts.
hollam_add_benchmark(cam_cutting_wizard SOURCES ${CMAKE_CURRENT_LIST_DIR}/cam_cutting_wizard.cpp LIBS hollam_editors)
target_compile_definitions(bench_cam_cutting_wizard PRIVATE HOLLAM_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
