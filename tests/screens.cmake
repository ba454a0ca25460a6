# The screenshot tool draws every registered sheet without an X display (smoke test; the
# committed sheets in docs/screens are looked at by people, not compared).
add_test (NAME test_screens
    COMMAND "${VELDRIN_TEST_RUNNER}" $<TARGET_FILE:veldrin-screens> "${CMAKE_CURRENT_BINARY_DIR}/screens")
set_tests_properties (test_screens PROPERTIES TIMEOUT 300 ENVIRONMENT "DISPLAY=")
