# Triangulation of a large outline with holes by CTessellator3D beside the GLU tessellator
# alone on the same contours.
if(TARGET hollam_models)
    hollam_add_benchmark(triangulation SOURCES ${CMAKE_CURRENT_LIST_DIR}/triangulation.cpp LIBS hollam_models)
endif()
