# The turn to the smallest box of a flat pattern beside the same turns of a plain vertex
# array; the slotted sheetings of a fairing crossed by 20 formers.
if(TARGET hollam_models)
    hollam_add_benchmark(fairing_layout SOURCES ${CMAKE_CURRENT_LIST_DIR}/fairing_layout.cpp LIBS hollam_models)
endif()
