# Toolpath generation, repaint scans, area clearance and block molding beside GEOS and a
# plain stamping loop.
hollam_add_benchmark(toolpaths SOURCES ${CMAKE_CURRENT_LIST_DIR}/toolpaths.cpp LIBS hollam_drawing)
