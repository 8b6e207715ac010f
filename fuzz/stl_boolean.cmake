# Two STL files through the three mesh Booleans.
if(TARGET hollam_models)
    hollam_add_fuzzer(fuzz_stl_boolean SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_stl_boolean.cpp LIBS hollam_models)
endif()
