/*
 * Maps vertical pointer positions onto a parameter's normalised value and draws that value as a
 * rounded bar growing up or down from a centred square. A press opens a host gesture through the
 * attachment, each drag writes the value with setValueNotifyingHost, and the release closes the
 * gesture. The attachment's callback keeps normalisedValue in step with changes made elsewhere.
 * onValueChange receives the plain value before each write, and onRelease runs before the gesture
 * ends.
 */
#include "TarnikSimpleHorizontalSlider.h"

TarnikSimpleHorizontalSlider::TarnikSimpleHorizontalSlider (juce::RangedAudioParameter* p,
                                                            const juce::Colour& colour,
                                                            juce::Drawable* backgroundPicture,
                                                            std::function<void (float)> valueChange,
                                                            std::function<void (float)> release)
    : onValueChange (std::move (valueChange))
    , onRelease (std::move (release))
    , background (backgroundPicture)
    , fillColour (colour)
    , parameter (p)
    , attachment (*p, [this] (float)
                  {
                      // The callback's argument is ignored; the normalised value is read from the
                      // parameter instead, because that is what barArea draws.
                      normalisedValue = parameter->getValue();
                      repaint(); })
{
    // Runs the callback once, so the bar starts at the parameter's current value rather than at 0.
    attachment.sendInitialUpdate();
}

TarnikSimpleHorizontalSlider::~TarnikSimpleHorizontalSlider()
{
    // Closes the gesture that mouseDown opened, so the host is not left with a gesture that never
    // ends.
    if (dragging)
        attachment.endGesture();
}

juce::Rectangle<float> TarnikSimpleHorizontalSlider::barArea() const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // The bar is 80 % of the width, and the central square is b by b.
    const auto inset = 0.1f * w;
    const auto b = w - 2.0f * inset;
    const auto v = normalisedValue;

    // Above the middle, the bottom stays at the square's lower edge and the top rises. With w=100
    // and h=300 (inset 10, b=80), v=1 gives top 0 and height 190.
    if (v > 0.5f)
    {
        const auto top = (h - b) * (1.0f - v);
        return { inset, top, b, (b + h) * 0.5f - top };
    }

    // Below the middle, the top stays at the square's upper edge (110) and the bar grows down. v=0
    // gives height 190, which reaches the bottom at 300.
    if (v < 0.5f)
        return { inset, (h - b) * 0.5f, b, (h - b) * (1.0f - 2.0f * v) * 0.5f + b };

    return { inset, (h - b) * 0.5f, b, b };
}

void TarnikSimpleHorizontalSlider::paint (juce::Graphics& g)
{
    if (background != nullptr)
        background->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);

    g.setColour (fillColour);
    g.fillRoundedRectangle (barArea(), 5.0f);
}

void TarnikSimpleHorizontalSlider::setFromPointer (float normalised)
{
    normalisedValue = juce::jlimit (0.0f, 1.0f, normalised);

    if (onValueChange != nullptr)
    {
        // onValueChange may delete this slider; the SafePointer detects that, so no member is
        // touched afterwards.
        juce::Component::SafePointer<TarnikSimpleHorizontalSlider> self (this);
        onValueChange (parameter->getNormalisableRange().convertFrom0to1 (normalisedValue));

        if (self == nullptr)
            return;
    }

    parameter->setValueNotifyingHost (normalisedValue);
    repaint();
}

void TarnikSimpleHorizontalSlider::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled() || getHeight() <= 0)
        return;

    dragging = true;
    attachment.beginGesture();
    // The top of the component maps to 1 and the bottom to 0. With h=200, y=50 gives 0.75;
    // setFromPointer clamps any overshoot.
    setFromPointer (1.0f - (float) juce::roundToInt (e.position.y) / (float) getHeight());
}

void TarnikSimpleHorizontalSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || ! isEnabled())
        return;

    const auto h = (float) getHeight();
    // The pointer is clamped to the component, so dragging past either edge pins the value at 0 or
    // 1.
    setFromPointer (1.0f - juce::jlimit (0.0f, h, e.position.y) / h);
}

void TarnikSimpleHorizontalSlider::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;

    // onRelease may delete the slider, which is why this guard is taken before calling it.
    juce::Component::SafePointer<TarnikSimpleHorizontalSlider> self (this);

    if (onRelease != nullptr)
        onRelease (0.0f);

    if (self == nullptr)
        return; // its destructor ended the gesture

    dragging = false;
    attachment.endGesture();
}

void TarnikSimpleHorizontalSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    // Writes defaultValue directly in its own gesture, without calling onValueChange.
    normalisedValue = defaultValue;
    attachment.beginGesture();
    parameter->setValueNotifyingHost (defaultValue);
    attachment.endGesture();
    repaint();
}
