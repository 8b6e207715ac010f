# The simulator's mesh beside a plain vertex fill, its frame time and its idle frames.
if(TARGET hollam_simulator)
    hollam_add_benchmark(simulator SOURCES ${CMAKE_CURRENT_LIST_DIR}/simulator.cpp LIBS hollam_simulator)
endif()
