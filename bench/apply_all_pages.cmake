# The whole page pipeline of a 30-former project with 10 angled formers, spars and decks, per
# page, beside the same former steps called directly in the same order.
if(TARGET hollam_models)
    hollam_add_benchmark(apply_all_pages SOURCES ${CMAKE_CURRENT_LIST_DIR}/apply_all_pages.cpp
        LIBS hollam_models)
endif()
