# Sanitizer configurations, each in a build directory of its own (scripts/check-sanitizers.sh and
# scripts/check-tsan.sh set them up):
#   VELDRIN_ASAN_UBSAN  clang with AddressSanitizer and UndefinedBehaviorSanitizer: every test, and
#                       the libFuzzer targets of fuzz/.
#   VELDRIN_TSAN        ThreadSanitizer (g++): the tests declared with the TSAN flag (tests/*.cmake).
# Reports from JUCE and the libraries it bundles are suppressed by file in tests/sanitizers/, each
# with its reason; reports from our own code never are.

set (VELDRIN_SANITIZER_DIR "${CMAKE_CURRENT_LIST_DIR}/../tests/sanitizers")
set (VELDRIN_SANITIZER_ENVIRONMENT "")

if (VELDRIN_ASAN_UBSAN AND VELDRIN_TSAN)
    message (FATAL_ERROR "ThreadSanitizer and AddressSanitizer need separate build directories")
endif()

if (VELDRIN_ASAN_UBSAN)
    if (NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message (FATAL_ERROR "VELDRIN_ASAN_UBSAN needs clang for libFuzzer: configure with CC=clang CXX=clang++")
    endif()

    # -O1 and line tables keep the build and the tests quick; reports still name file and line.
    add_compile_options (-O1 -gline-tables-only -fsanitize=address,undefined -fno-omit-frame-pointer
                         "-fsanitize-ignorelist=${VELDRIN_SANITIZER_DIR}/asan-ignorelist.txt")
    add_link_options (-fsanitize=address,undefined)

    # UBSan keeps going after a suppressed report; any other report stops the test.
    set (VELDRIN_SANITIZER_ENVIRONMENT
         "ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1"
         "LSAN_OPTIONS=suppressions=${VELDRIN_SANITIZER_DIR}/lsan.supp:print_suppressions=0"
         "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:report_error_type=1:suppressions=${VELDRIN_SANITIZER_DIR}/ubsan.supp")
elseif (VELDRIN_TSAN)
    # Any compiler; with clang's static runtime, tests that replace operator new do not link, so
    # scripts/check-tsan.sh uses g++ (whose runtime is a shared library).
    add_compile_options (-O1 $<IF:$<CXX_COMPILER_ID:Clang>,-gline-tables-only,-g1> -fsanitize=thread)
    add_link_options (-fsanitize=thread)

    set (VELDRIN_SANITIZER_ENVIRONMENT
         "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${VELDRIN_SANITIZER_DIR}/tsan.supp")
endif()

# The plug-in modules of a sanitizer build take the sanitizer runtime from the executable that
# loads them (our host tests and tools, JUCE's LV2 helper), so they may not insist on resolving
# every symbol at link time as JUCE makes them do.
function (veldrin_take_sanitizer_runtime_from_host)
    if (VELDRIN_ASAN_UBSAN OR VELDRIN_TSAN)
        foreach (target ${ARGN})
            target_link_options (${target} PRIVATE -Wl,-z,undefs)
        endforeach()
    endif()
endfunction()
