# The CAM view's raster output of an A0 nest with toolpaths beside the CAD view's raster
# output of the same entities, and the sort of a 1 000-item toolpath for rapid moves.
hollam_add_benchmark(cam_printing SOURCES ${CMAKE_CURRENT_LIST_DIR}/cam_printing.cpp LIBS hollam_editors)
