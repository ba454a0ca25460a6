veldrin_add_test (test_presets SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/PresetStoreTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TestMain.cpp)

veldrin_add_test (test_presets_host HOST SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/PresetHostTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TestMain.cpp)
