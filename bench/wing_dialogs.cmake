# The slot dialog's Apply beside the slot's computation alone, and the wings page's two
# previews with 20 items of each kind.
if(TARGET hollam_editors)
    hollam_add_benchmark(wing_dialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/wing_dialogs.cpp LIBS hollam_editors)
endif()
