# The height-map block of the simulation record.
hollam_add_fuzzer(fuzz_material_block SOURCES ${CMAKE_CURRENT_LIST_DIR}/material_block.cpp LIBS hollam_core)
