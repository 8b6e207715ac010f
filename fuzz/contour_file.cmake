# The contour file reader (wing root sections) and what the fuselage code does with it.
if(TARGET hollam_models)
    hollam_add_fuzzer(fuzz_contour_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_contour_file.cpp LIBS hollam_models)
endif()
