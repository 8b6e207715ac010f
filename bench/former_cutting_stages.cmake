if(TARGET hollam_models)
    hollam_add_benchmark(former_cutting_stages SOURCES ${CMAKE_CURRENT_LIST_DIR}/former_cutting_stages.cpp
        LIBS hollam_models)
endif()
