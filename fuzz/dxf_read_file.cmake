# The reader's own sources, without the shell's progress window (the rest of the program
# is not needed to read a file).
set(dxf_dir ${CMAKE_CURRENT_LIST_DIR}/../dxf)
hollam_add_fuzzer(fuzz_dxf_read_file
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/dxf_read_file.cpp ${dxf_dir}/DxfDrawing.cpp ${dxf_dir}/DxfReadFile.cpp
        ${dxf_dir}/DxfStream.cpp ${dxf_dir}/DxfWriteFile.cpp
    LIBS hollam_platform hollam_geokernel)
target_include_directories(fuzz_dxf_read_file PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
