/*
 * Fits a separate font, fitFont, to the label's bounds on each resize, while paint still uses the
 * label's own font.
 */
#include "ResponsiveFontLabel.h"

ResponsiveFontLabel::ResponsiveFontLabel()
{
    setText ("Responsive Font!", juce::dontSendNotification);
}

void ResponsiveFontLabel::paint (juce::Graphics& g)
{
    g.setColour (findColour (juce::Label::textColourId));
    g.setFont (getFont());
    g.drawText (getText(), getLocalBounds(), juce::Justification::centred, true);
}

void ResponsiveFontLabel::resized()
{
    juce::Label::resized();

    const auto maxWidth = (float) getWidth() * widthRatio;
    const auto maxHeight = (float) getHeight() * heightRatio;
    // The search rises from height 1 and stops at the first height whose rounded-up text width or
    // height exceeds the scaled bounds. Example: if 23 is the first to overflow, fitFont becomes
    // 22. If none overflows it stays 199, and if 1 already overflows it becomes 0.
    auto fitting = 199;

    for (int height = 1; height < 200; ++height)
    {
        const auto candidate = fitFont.withHeight ((float) height);

        if (std::ceil (candidate.getStringWidthFloat (getText())) > maxWidth || candidate.getHeight() > maxHeight)
        {
            fitting = height - 1;
            break;
        }
    }

    fitFont.setHeight ((float) fitting);
}
