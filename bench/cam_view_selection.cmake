# The CAM view's hover pick and object-snap search of one timer tick on 1 000 to 20 000 parts,
# beside the CAD view's same work on the same entities.
hollam_add_benchmark(cam_view_selection SOURCES ${CMAKE_CURRENT_LIST_DIR}/cam_view_selection.cpp LIBS hollam_editors)
