# The style readers with only the sources they read through, so that the target builds
# apart from the rest of the program.
set(styles_fuzz_root ${CMAKE_CURRENT_LIST_DIR}/..)
hollam_add_fuzzer(fuzz_styles_readers
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/styles_readers.cpp
        ${CMAKE_CURRENT_LIST_DIR}/styles_fuzz_globals.cpp
        ${styles_fuzz_root}/styles/DimStyle.cpp
        ${styles_fuzz_root}/styles/HatchPattern.cpp
        ${styles_fuzz_root}/styles/LineType.cpp
        ${styles_fuzz_root}/styles/StyleIO.cpp
        ${styles_fuzz_root}/styles/StyleLibraries.cpp
        ${styles_fuzz_root}/styles/Symbol.cpp
        ${styles_fuzz_root}/styles/TextStyle.cpp
        ${styles_fuzz_root}/core/FileString.cpp
        ${styles_fuzz_root}/core/FileHelpers.cpp
        ${styles_fuzz_root}/core/SortedArrays.cpp
        ${styles_fuzz_root}/core/IniFile.cpp
        ${styles_fuzz_root}/drawing/VertexList.cpp
        ${styles_fuzz_root}/shell/ShellSeams.cpp
    LIBS hollam_platform Qt6::Widgets)
target_include_directories(fuzz_styles_readers PRIVATE ${styles_fuzz_root})
