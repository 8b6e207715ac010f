# The CAM view's full render of a 100-part nest with its toolpaths beside raw QPainter
# drawing the same segments.
hollam_add_benchmark(cam_view_render SOURCES ${CMAKE_CURRENT_LIST_DIR}/cam_view_render.cpp LIBS hollam_editors)
