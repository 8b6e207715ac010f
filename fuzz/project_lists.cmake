# The settings lists of the fuselage model: cut-out shapes and control-point curves.
if(TARGET hollam_models)
    hollam_add_fuzzer(fuzz_project_lists SOURCES ${CMAKE_CURRENT_LIST_DIR}/project_lists.cpp LIBS hollam_models)
endif()
