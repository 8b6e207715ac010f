if(TARGET hollam_models)
    hollam_add_benchmark(stl_write SOURCES ${CMAKE_CURRENT_LIST_DIR}/stl_write.cpp LIBS hollam_models)
endif()
