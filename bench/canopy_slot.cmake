# A canopy slot's processing on the box project beside the fuselage mold alone at the same
# density (the mold is most of the work).
if(TARGET hollam_models)
    hollam_add_benchmark(canopy_slot SOURCES ${CMAKE_CURRENT_LIST_DIR}/canopy_slot.cpp LIBS hollam_models)
    target_compile_definitions(bench_canopy_slot PRIVATE
        HOLLAM_BOX_PROJECT="${PROJECT_SOURCE_DIR}/tests/fixtures/project/box_marked")
endif()
