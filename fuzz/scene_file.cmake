# The .qsx scene file reader and its records.
if(TARGET hollam_models)
    hollam_add_fuzzer(fuzz_scene_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/scene_file.cpp LIBS hollam_models)
endif()
