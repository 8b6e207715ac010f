if(TARGET hollam_models)
    hollam_add_benchmark(former_spar_hole_split_jig SOURCES ${CMAKE_CURRENT_LIST_DIR}/former_spar_hole_split_jig.cpp
        LIBS hollam_models)
endif()
