# SliceSolidAtX of a 200 000-facet body at 100 stations beside a plain loop testing every
# facet against each plane, and a station outside the body's bounds.
if(TARGET hollam_models)
    hollam_add_benchmark(plane_sections SOURCES ${CMAKE_CURRENT_LIST_DIR}/plane_sections.cpp LIBS hollam_models)
endif()
