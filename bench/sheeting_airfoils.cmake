hollam_add_benchmark(sheeting_airfoils SOURCES ${CMAKE_CURRENT_LIST_DIR}/sheeting_airfoils.cpp LIBS hollam_models)
