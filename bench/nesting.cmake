# Nesting 100 parts (the box's formers repeated and random outlines) on 1200 x 600 sheets
# beside libnest2d (libnest2d-dev, its Clipper backend and NLopt).
find_path(NLOPT_CXX_INCLUDE nlopt.hpp)
find_library(NLOPT_LIBRARY nlopt)
find_library(POLYCLIPPING_LIBRARY polyclipping)
if(EXISTS /usr/include/libnest2d/libnest2d.hpp AND NLOPT_CXX_INCLUDE AND NLOPT_LIBRARY AND POLYCLIPPING_LIBRARY)
    hollam_add_benchmark(nesting SOURCES ${CMAKE_CURRENT_LIST_DIR}/nesting.cpp ${CMAKE_CURRENT_LIST_DIR}/nesting_peer.cpp
        LIBS hollam_editors ${POLYCLIPPING_LIBRARY} ${NLOPT_LIBRARY} Threads::Threads)
    target_include_directories(bench_nesting PRIVATE /usr/include/polyclipping)
    target_compile_definitions(bench_nesting PRIVATE LIBNEST2D_GEOMETRIES_clipper LIBNEST2D_OPTIMIZER_nlopt
        HOLLAM_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
    set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/nesting_peer.cpp TARGET_DIRECTORY bench_nesting
        PROPERTIES COMPILE_OPTIONS "-std=c++17")
endif()
