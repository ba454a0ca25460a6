# Editor tests: components in real windows on a virtual X display, driven through their peers
# and with real X events from xdotool. EditorTestKit.h is shared by all of them.
veldrin_add_test (test_editor_kit XVFB SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/EditorKitTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TestMain.cpp)
veldrin_add_test (test_display XVFB SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/DisplayTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TestMain.cpp)

# Our editor as hosts show it: the built VST3 and LV2 in a small host's window, and the built
# Standalone as a process of its own, all driven with real X events.
find_package (X11 REQUIRED)

veldrin_add_test (test_editor_hosted HOST XVFB SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/HostedEditorTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/XDisplayTools.cpp
    ${CMAKE_SOURCE_DIR}/Source/TarnikParameters.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TestMain.cpp)
target_link_libraries (test_editor_hosted PRIVATE X11::X11)

veldrin_add_test (test_editor_standalone HOST XVFB SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/StandaloneTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/XDisplayTools.cpp
    ${CMAKE_SOURCE_DIR}/Source/TarnikParameters.cpp
    ${CMAKE_SOURCE_DIR}/Source/FactoryPresets.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TestMain.cpp)
target_link_libraries (test_editor_standalone PRIVATE X11::X11)
target_compile_definitions (test_editor_standalone PRIVATE VELDRIN_STANDALONE_PATH="${VELDRIN_STANDALONE_PATH}")
add_dependencies (test_editor_standalone VeldrinCompressor_Standalone)

# The complete editor in a real window, in-process.
veldrin_add_test (test_preset_panel XVFB SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/PresetPanelTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TestMain.cpp)
veldrin_add_test (test_editor_shell XVFB SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/EditorShellTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TestMain.cpp)
veldrin_add_test (test_editor_threads XVFB TSAN SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/EditorThreadsTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TestMain.cpp)

# Our cheap drawing of the editor against the plain drawing, frame for frame.
veldrin_add_test (test_editor_pixels XVFB SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/EditorPixelsTest.cpp
    ${CMAKE_SOURCE_DIR}/tools/render/DemoProgramme.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TestMain.cpp)
target_include_directories (test_editor_pixels PRIVATE ${CMAKE_SOURCE_DIR}/tools/render)
