# The WithDecks 3D preview of a 30-former project beside the plain extrusion of the same
# formers' pieces.
if(TARGET hollam_models)
    hollam_add_benchmark(preview_with_decks SOURCES ${CMAKE_CURRENT_LIST_DIR}/preview_with_decks.cpp
        LIBS hollam_models)
endif()
