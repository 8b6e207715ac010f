if(TARGET hollam_editors)
    hollam_add_benchmark(preview_frame SOURCES ${CMAKE_CURRENT_LIST_DIR}/preview_frame.cpp LIBS hollam_editors)
endif()
