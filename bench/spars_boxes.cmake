if(TARGET hollam_models)
    hollam_add_benchmark(spars_boxes SOURCES ${CMAKE_CURRENT_LIST_DIR}/spars_boxes.cpp LIBS hollam_models)
endif()
