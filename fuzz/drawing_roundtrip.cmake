# A drawing file opened, drawn, backed up, saved plain and packed, and opened again.
hollam_add_fuzzer(fuzz_drawing_roundtrip SOURCES ${CMAKE_CURRENT_LIST_DIR}/drawing_roundtrip.cpp LIBS hollam_drawing)
