# A sheeting dialog's preview update beside the model's sheeting step on the same copy.
if(TARGET hollam_editors)
    hollam_add_benchmark(sheeting_dialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/sheeting_dialogs.cpp LIBS hollam_editors)
endif()
