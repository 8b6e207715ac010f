# The DXF plot of a large store into a full-HD image, beside QPainter drawing the same segments.
hollam_add_benchmark(dxf_plot SOURCES ${CMAKE_CURRENT_LIST_DIR}/dxf_plot.cpp LIBS hollam_dxf)
