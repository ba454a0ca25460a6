# Each folder of tools/ with a CMakeLists.txt is a separate program of the project.
file (GLOB VELDRIN_TOOL_DIRS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/*/CMakeLists.txt")
foreach (f ${VELDRIN_TOOL_DIRS})
    get_filename_component (d "${f}" DIRECTORY)
    add_subdirectory ("${d}")
endforeach()
