# A project folder's settings file and outline drawing through the project load.
hollam_add_fuzzer(fuzz_project_load SOURCES ${CMAKE_CURRENT_LIST_DIR}/project_load.cpp LIBS hollam_models)
