# The image readers by type code (Qt's and ours for PCX and TGA) and the RTF reader with
# the layout of its picture.
hollam_add_fuzzer(fuzz_raster_richtext SOURCES ${CMAKE_CURRENT_LIST_DIR}/raster_richtext.cpp LIBS hollam_drawing)
