# The export drawing for laser cutting beside copying the same curves with AddCopy alone.
hollam_add_benchmark(dxf_laser_export SOURCES ${CMAKE_CURRENT_LIST_DIR}/dxf_laser_export.cpp LIBS hollam_dxf)
target_include_directories(bench_dxf_laser_export PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
