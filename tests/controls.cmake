# Editor controls: value labels and the pop-up, buttons and sliders, level meters.
veldrin_add_test (test_value_labels XVFB SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/ValueLabelTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TestMain.cpp)
veldrin_add_test (test_buttons_sliders XVFB SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/ButtonsSlidersTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TestMain.cpp)
