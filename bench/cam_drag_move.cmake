# The CAM view's drag of 500 selected parts: one mouse move with its repaint.
hollam_add_benchmark(cam_drag_move SOURCES ${CMAKE_CURRENT_LIST_DIR}/cam_drag_move.cpp LIBS hollam_editors)
