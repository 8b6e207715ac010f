# The headless road on each sample project, time per stage, beside each stage alone on the
# same inputs; and the simulator's replay of the record at "Very High" beside its load.
if(TARGET hollam_shell AND TARGET hollam_simulator)
    hollam_add_benchmark(road SOURCES ${CMAKE_CURRENT_LIST_DIR}/road.cpp LIBS hollam_shell hollam_simulator)
    target_include_directories(bench_road PRIVATE ${PROJECT_SOURCE_DIR}/tests/road)
    target_compile_definitions(bench_road PRIVATE HOLLAM_INSTALL_FOLDER="${PROJECT_BINARY_DIR}/apps/hollam/")
    add_dependencies(bench_road hollam_sample_projects)
endif()
