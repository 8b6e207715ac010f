# A DXF file opened as a drawing document, drawn, saved and opened again.
hollam_add_fuzzer(fuzz_dxf_drawing SOURCES ${CMAKE_CURRENT_LIST_DIR}/dxf_drawing.cpp LIBS hollam_dxf)
