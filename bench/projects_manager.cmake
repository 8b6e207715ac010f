# The Projects manager: a refresh of 500 projects beside a plain listing, a preview change
# beside loading the drawing alone, and .hop export and import beside zip and unzip.
if(TARGET hollam_editors)
    hollam_add_benchmark(projects_manager SOURCES ${CMAKE_CURRENT_LIST_DIR}/projects_manager.cpp LIBS hollam_editors)
endif()
