veldrin_add_test (test_presets SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/PresetStoreTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TestMain.cpp)
