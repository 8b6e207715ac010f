# G-code of a nest beside snprintf of the same coordinates, the interpreter's run on the
# file, and the simulation record at "Very High".
hollam_add_benchmark(gcode SOURCES ${CMAKE_CURRENT_LIST_DIR}/gcode.cpp LIBS hollam_models)
target_compile_definitions(bench_gcode PRIVATE
    HOLLAM_MACHINE_FILES="${PROJECT_SOURCE_DIR}/resources/InstPostProcessor/")
