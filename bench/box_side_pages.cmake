# The box dialog's Apply and the side slots, holes and decks pages' applies beside their model
# steps alone.
if(TARGET hollam_editors)
    hollam_add_benchmark(box_side_pages SOURCES ${CMAKE_CURRENT_LIST_DIR}/box_side_pages.cpp LIBS hollam_editors)
endif()
