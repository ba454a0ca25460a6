/*
 * Keeps the rail's geometry: each resize scales the rail picture to the full height and places it
 * just left of centre. It also builds a horizontal border-middle-border gradient across the rail.
 */
#include "TarnikSlider.h"

#include "TarnikResources.h"

TarnikSlider::TarnikSlider (juce::Label* title, juce::RangedAudioParameter* p)
    : titleLabel (title)
    , parameter (p)
    , activeColour (TarnikColours::ACTIVE_COLOUR)
    , inactiveColour (TarnikColours::IN_ACTIVE_COLOUR)
    , middleColour (TarnikColours::LED_MIDDLE_COLOUR)
    , borderColour (TarnikColours::LED_BORDER_COLOUR)
    , rail (TarnikPics::SLIDER_RAIL_PIC.get())
{
    setInterceptsMouseClicks (false, false);
}

void TarnikSlider::resized()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // Without a rail picture, a 1 by 1 box is used, so the rail becomes as wide as it is tall.
    const auto picture = rail != nullptr ? rail->getDrawableBounds() : juce::Rectangle<float> (1.0f, 1.0f);
    const auto railWidth = picture.getWidth() * h / picture.getHeight();

    // The 0.49 factor shifts the rail slightly left: with w=100 and a rail width of 20, x is 39.2.
    railArea = { (w - railWidth) * 0.49f, 0.0f, railWidth, h };
    railGradient = juce::ColourGradient (borderColour, railArea.getX(), h * 0.5f, borderColour, railArea.getRight(), h * 0.5f, false);
    railGradient.addColour (0.5, middleColour);
}
