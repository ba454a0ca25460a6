# veldrin-render end to end: the built tool run as a child process against the built VST3
# and LV2, plus its parameter table checked against the hosted plug-in.
veldrin_add_test (test_render HOST SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/RenderTest.cpp
    ${CMAKE_SOURCE_DIR}/tools/render/ParameterTable.cpp
    ${CMAKE_SOURCE_DIR}/tools/render/PluginHost.cpp)
target_include_directories (test_render PRIVATE ${CMAKE_SOURCE_DIR}/tools/render)
target_compile_definitions (test_render PRIVATE VELDRIN_RENDER_PATH="$<TARGET_FILE:veldrin-render>")
add_dependencies (test_render veldrin-render)
