# The STL reader (text and binary) and the facet list record of the scene files.
if(TARGET hollam_models)
    hollam_add_fuzzer(fuzz_stl_reader SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_stl_reader.cpp LIBS hollam_models)
endif()
