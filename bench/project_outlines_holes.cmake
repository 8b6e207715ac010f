if(TARGET hollam_models)
    hollam_add_benchmark(project_outlines_holes SOURCES ${CMAKE_CURRENT_LIST_DIR}/project_outlines_holes.cpp
        LIBS hollam_models)
endif()
