veldrin_add_test (test_plugin_host HOST SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/PluginHostTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TestMain.cpp)
