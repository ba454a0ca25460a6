# Editor artwork and fonts, compiled into the plug-in as BinaryData (BinaryData.h,
# namespace BinaryData; resource names follow the file names: knob_pointer.png gives
# BinaryData::knob_pointer_png).
#
# The PNGs are drawn by tools/artgen and committed, so building the plug-in never
# runs the tool. After changing the look, run scripts/regenerate-artwork.sh.
file (GLOB VELDRIN_RESOURCE_FILES CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_LIST_DIR}/../Resources/*.png"
    "${CMAKE_CURRENT_LIST_DIR}/../Resources/*.ttf")
list (SORT VELDRIN_RESOURCE_FILES)

juce_add_binary_data (VeldrinBinaryData
    HEADER_NAME BinaryData.h
    NAMESPACE BinaryData
    SOURCES ${VELDRIN_RESOURCE_FILES})

set_target_properties (VeldrinBinaryData PROPERTIES POSITION_INDEPENDENT_CODE ON)
