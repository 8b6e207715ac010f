# CWingFairing::Build of an imported four-solid wing of about 50 000 facets beside loading and
# placing the same STL file alone.
if(TARGET hollam_models)
    hollam_add_benchmark(wing_fairing_build SOURCES ${CMAKE_CURRENT_LIST_DIR}/wing_fairing_build.cpp
        LIBS hollam_models)
endif()
