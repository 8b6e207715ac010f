# Whole project folders: settings, pictures and outline drawing through every page, a
# save and a second open.
if(TARGET hollam_models)
    hollam_add_fuzzer(fuzz_project_folders SOURCES ${CMAKE_CURRENT_LIST_DIR}/project_folders.cpp LIBS hollam_models)
endif()
