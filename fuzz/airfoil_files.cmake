# Airfoil files: ".dat" text files and ".pro" files of the profile database.
if(TARGET hollam_models)
    hollam_add_fuzzer(fuzz_airfoil_files SOURCES ${CMAKE_CURRENT_LIST_DIR}/airfoil_files.cpp LIBS hollam_models)
endif()
