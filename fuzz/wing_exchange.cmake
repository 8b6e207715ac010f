# The linked wing's element lists and airfoil sections of a settings file.
if(TARGET hollam_models)
    hollam_add_fuzzer(fuzz_wing_exchange SOURCES ${CMAKE_CURRENT_LIST_DIR}/wing_exchange.cpp LIBS hollam_models)
endif()
