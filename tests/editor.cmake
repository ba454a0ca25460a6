# Editor tests: components in real windows on a virtual X display, driven through their peers
# and with real X events from xdotool. EditorTestKit.h is shared by all of them.
veldrin_add_test (test_editor_kit XVFB SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/EditorKitTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TestMain.cpp)
