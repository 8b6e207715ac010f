# The tool database, the toolpath list block and the toolpath parameter files.
hollam_add_fuzzer(fuzz_tool_list SOURCES ${CMAKE_CURRENT_LIST_DIR}/tool_list.cpp LIBS hollam_drawing)
hollam_add_fuzzer(fuzz_toolpath_list SOURCES ${CMAKE_CURRENT_LIST_DIR}/toolpath_list.cpp LIBS hollam_drawing)
hollam_add_fuzzer(fuzz_toolpath_param_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/toolpath_param_file.cpp
    LIBS hollam_drawing)
