# The turn search of a cut part beside GEOS turning the same outline and taking its envelope.
if(TARGET hollam_models)
    hollam_add_benchmark(cut_part_orient SOURCES ${CMAKE_CURRENT_LIST_DIR}/cut_part_orient.cpp
        LIBS hollam_models GEOS::geos_c)
endif()
