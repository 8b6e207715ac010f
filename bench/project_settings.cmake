# Load and save of a large project settings file beside the settings store alone.
hollam_add_benchmark(project_settings SOURCES ${CMAKE_CURRENT_LIST_DIR}/project_settings.cpp LIBS hollam_models)
