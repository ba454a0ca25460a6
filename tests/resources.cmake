# Artwork, fonts and palette: decoding, sizes, faces, colour values, and that the
# committed PNGs are exactly what tools/artgen draws.
veldrin_add_test (test_resources SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ResourcesTest.cpp)
target_link_libraries (test_resources PRIVATE VeldrinBinaryData)
add_dependencies (test_resources veldrin-artgen)
target_compile_definitions (test_resources PRIVATE
    VELDRIN_ARTGEN_PATH="$<TARGET_FILE:veldrin-artgen>"
    VELDRIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
