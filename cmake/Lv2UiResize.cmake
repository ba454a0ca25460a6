# Run after JUCE has written the LV2 bundle's ui.ttl (cmake -D TTL=<path> -P Lv2UiResize.cmake).
#
# JUCE describes an editor that the user cannot resize with ui:noUserResize alone. Ours resizes
# itself (the size toggle) through the host's ui:resize feature, so the description asks for
# that feature too: the user still cannot drag the window, but the plug-in may change its size.
file (READ "${TTL}" text)

set (plain "lv2:optionalFeature\n\t\tui:noUserResize ,\n")
set (withResize "lv2:optionalFeature\n\t\tui:noUserResize ,\n\t\tui:resize ,\n")

string (FIND "${text}" "${withResize}" alreadyThere)
string (FIND "${text}" "${plain}" found)

if (alreadyThere EQUAL -1 AND NOT found EQUAL -1)
    string (REPLACE "${plain}" "${withResize}" text "${text}")
    file (WRITE "${TTL}" "${text}")
endif()
