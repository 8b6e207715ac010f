# Saving and opening a CAM project with CAM records, bridges and toolpaths beside the same
# regions without them.
hollam_add_benchmark(cam_project_files SOURCES ${CMAKE_CURRENT_LIST_DIR}/cam_project_files.cpp LIBS hollam_drawing)
