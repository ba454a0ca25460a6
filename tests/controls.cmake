# Editor controls: value labels and the pop-up, buttons and sliders, level meters.
veldrin_add_test (test_value_labels XVFB SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/ValueLabelTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TestMain.cpp)
veldrin_add_test (test_buttons_sliders XVFB SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/ButtonsSlidersTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TestMain.cpp)
veldrin_add_test (test_level_meters XVFB SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/MeterTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TestMain.cpp)
# Its own executable: the missing system fonts must be set up before JUCE first lists them.
veldrin_add_test (test_popup_without_system_fonts XVFB SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/PopupWithoutSystemFontsTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TestMain.cpp)
