# Sections of a 200 000-facet body by CSolidSection3D::Cut beside a plain loop of
# FacetPlaneSection over its facets.
if(TARGET hollam_models)
    hollam_add_benchmark(solid_section SOURCES ${CMAKE_CURRENT_LIST_DIR}/solid_section.cpp LIBS hollam_models)
endif()
