# Knobs, auto-range editors and the panel sections, in real windows on a virtual X display.
veldrin_add_test (test_knobs XVFB SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/ScrollKnobTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/RangeEditorTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/SectionsTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TestMain.cpp)
target_link_libraries (test_knobs PRIVATE VeldrinBinaryData)
