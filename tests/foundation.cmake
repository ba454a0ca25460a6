veldrin_add_test (test_processor TSAN SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/ParametersTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ProcessorTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/StateTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TestMain.cpp)
