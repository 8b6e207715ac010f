# The sample-project unpacking of the shell.
if(TARGET hollam_shell)
    hollam_add_fuzzer(fuzz_zip_unpack SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_zip_unpack.cpp LIBS hollam_shell)
endif()
