if(TARGET hollam_models)
    hollam_add_benchmark(angled_construction SOURCES ${CMAKE_CURRENT_LIST_DIR}/angled_construction.cpp
        LIBS hollam_models)
endif()
