# The box project's full mold at along 200 and around 500: build time and facets, and its STL
# written by CStlFile::SaveBinary beside the same facets written in a plain fwrite loop.
if(TARGET hollam_models)
    hollam_add_benchmark(mold_mesh SOURCES ${CMAKE_CURRENT_LIST_DIR}/mold_mesh.cpp LIBS hollam_models)
    target_compile_definitions(bench_mold_mesh PRIVATE
        HOLLAM_BOX_PROJECT="${PROJECT_SOURCE_DIR}/tests/fixtures/project/box_marked")
endif()
