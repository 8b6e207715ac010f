# Recompute, shapes and custom sheeting of 100 custom-cornered formers beside GEOS buffering their
# outlines alone, and the densification at 0.025.
if(TARGET hollam_models)
    hollam_add_benchmark(project_formers SOURCES ${CMAKE_CURRENT_LIST_DIR}/project_formers.cpp
        LIBS hollam_models)
endif()
