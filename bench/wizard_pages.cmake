# A jump from page 1 to page 20 through the wizard's real pages beside the page pipeline
# alone, and the activation of the formers page with many formers.
if(TARGET hollam_editors)
    hollam_add_benchmark(wizard_pages SOURCES ${CMAKE_CURRENT_LIST_DIR}/wizard_pages.cpp LIBS hollam_editors)
endif()
