hollam_add_benchmark(geokernel_dxf SOURCES ${CMAKE_CURRENT_LIST_DIR}/geokernel_dxf.cpp LIBS hollam_geokernel)
