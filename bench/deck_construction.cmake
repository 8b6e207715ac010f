# The six deck steps of 20 decks over 120 dense formers beside GEOS doing the same
# differences and intersections alone.
if(TARGET hollam_models)
    hollam_add_benchmark(deck_construction SOURCES ${CMAKE_CURRENT_LIST_DIR}/deck_construction.cpp
        LIBS hollam_models)
endif()
