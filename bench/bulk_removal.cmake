# An outline layer emptied in one pass beside removing its entities one at a time.
if(TARGET hollam_models)
    hollam_add_benchmark(bulk_removal SOURCES ${CMAKE_CURRENT_LIST_DIR}/bulk_removal.cpp LIBS hollam_models)
endif()
