# A sheeting dialog's preview update and the sheeting parts beside the model steps alone, and
# the weight tree of 500 items.
if(TARGET hollam_editors)
    hollam_add_benchmark(sheeting_dialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/sheeting_dialogs.cpp LIBS hollam_editors)
endif()
