# Union, difference and intersection of two tessellated spheres (2k, 20k and 100k facets)
# through CStlBoolean beside CGAL's corefinement called directly on the same meshes.
if(TARGET hollam_models)
    hollam_add_benchmark(stl_boolean SOURCES ${CMAKE_CURRENT_LIST_DIR}/stl_boolean.cpp LIBS hollam_models)
    target_include_directories(bench_stl_boolean PRIVATE ${PROJECT_SOURCE_DIR}/tests/stl)
    target_compile_options(bench_stl_boolean PRIVATE -frounding-math
        $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
endif()
