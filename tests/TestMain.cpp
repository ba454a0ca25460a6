#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "BareXServer.h"

// JUCE needs its message manager for parameter attachments and the display's timer.
int main (int argc, char** argv)
{
    prepareBareXServer();
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
