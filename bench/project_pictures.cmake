# Composing a 6 000 x 2 000 side and a 3 000 x 1 000 top picture beside loading and saving them alone.
hollam_add_benchmark(project_pictures SOURCES ${CMAKE_CURRENT_LIST_DIR}/project_pictures.cpp LIBS hollam_models)
