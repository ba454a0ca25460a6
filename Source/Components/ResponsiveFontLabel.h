#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A caption label that draws its text centred in its own font, and keeps `fitFont` at the
// largest height whose text fits its bounds (scaled by widthRatio and heightRatio).
class ResponsiveFontLabel : public juce::Label
{
public:
    ResponsiveFontLabel();

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Font fitFont;
    float widthRatio = 1.0f;
    float heightRatio = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResponsiveFontLabel)
};
