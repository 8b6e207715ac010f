# The spar dialog's update with the fast preview on beside off, and the spars wizard's update
# of a group of ten beside ApplyAll of the same group alone.
if(TARGET hollam_editors)
    hollam_add_benchmark(spar_dialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/spar_dialogs.cpp LIBS hollam_editors)
endif()
