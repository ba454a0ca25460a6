/*
 * Draws a picture with text fitted on top and turns a press followed by a release into one onClick
 * call. mouseDown accepts a press only while the button is enabled and marks it with isDown. paint
 * uses isDown to pick the picture and the text colour. mouseUp clears the flag and calls onClick.
 */
#include "TarnikNameButon.h"

TarnikNameButon::TarnikNameButon (juce::String buttonText, std::function<void()> callback)
    : text (std::move (buttonText))
    , onClick (std::move (callback))
{
}

void TarnikNameButon::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    if (auto* image = isDown ? downImage : upImage)
        image->drawWithin (g, bounds, juce::RectanglePlacement::stretchToFit, 1.0f);

    // Sized by the number of characters so that every button of a row gets the same letters.
    const auto characters = (float) text.length();
    // The font height is the smaller of the height cap and the width cap. Example: width 100, four
    // characters: 0.9*100/(4*0.55) ≈ 40.9. Height 30 gives a cap of 27, so the font is 27. Empty
    // text uses only the height cap.
    const auto byWidth = characters > 0.0f ? widthFill * bounds.getWidth() / (characters * charWidthRatio) : heightFill * bounds.getHeight();
    g.setFont (font.withHeight (juce::jmin (heightFill * bounds.getHeight(), byWidth)));

    // Transparent black means no separate pressed colour was set.
    const auto pressedColour = downTextColour == juce::Colours::transparentBlack ? textColour : downTextColour;
    g.setColour (isDown ? pressedColour : textColour);
    g.drawText (text, bounds, juce::Justification::centred, true);
}

void TarnikNameButon::mouseEnter (const juce::MouseEvent&) { setMouseCursor (juce::MouseCursor::PointingHandCursor); }

void TarnikNameButon::mouseExit (const juce::MouseEvent&) { setMouseCursor (juce::MouseCursor::PointingHandCursor); }

void TarnikNameButon::mouseDown (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    isDown = true;
    repaint();
}

void TarnikNameButon::mouseUp (const juce::MouseEvent&)
{
    // Only a press that mouseDown accepted leads to a click, so a press on a disabled button does
    // nothing on release. The release position is not checked.
    if (! isDown)
        return;

    isDown = false;
    repaint();

    if (onClick != nullptr)
        onClick();
}
