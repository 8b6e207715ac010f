if(TARGET hollam_models)
    hollam_add_benchmark(project_shapes SOURCES ${CMAKE_CURRENT_LIST_DIR}/project_shapes.cpp
        LIBS hollam_models)
endif()
