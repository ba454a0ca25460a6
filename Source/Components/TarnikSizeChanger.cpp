#include "TarnikSizeChanger.h"

#include "TarnikResources.h"

TarnikSizeChanger::TarnikSizeChanger (std::atomic<int>& state, juce::Component* targetToResize, int width, int height)
    : pictures { TarnikPics::SIZE_CHANGER_CLICK_ON_PIC.get(), TarnikPics::SIZE_CHANGER_CLICK_OFF_PIC.get() }
    , sizeState (state)
    , baseWidth (width)
    , baseHeight (height)
    , target (targetToResize)
{
}

juce::Rectangle<int> TarnikSizeChanger::sizeFor (int state, int width, int height)
{
    if (state == 0)
        return { width, height };

    return { (int) ((float) width * 1.3f), (int) ((float) height * 1.3f) };
}

void TarnikSizeChanger::paint (juce::Graphics& g)
{
    if (auto* picture = pictures[isPressed ? 0 : 1])
        picture->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::fillDestination, 1.0f);
}

void TarnikSizeChanger::mouseDown (const juce::MouseEvent&)
{
    isPressed = true;
    repaint();
}

// A positive state goes back to 0; 0 and negative states step up by one. Only the size changes:
// a move as well would reach some hosts as extra resize requests.
void TarnikSizeChanger::mouseUp (const juce::MouseEvent&)
{
    isPressed = false;
    repaint();

    const auto current = sizeState.load (std::memory_order_relaxed);
    const auto next = current > 0 ? 0 : current + 1;
    sizeState.store (next, std::memory_order_relaxed);

    if (target != nullptr)
    {
        const auto size = sizeFor (next, baseWidth, baseHeight);
        target->setSize (size.getWidth(), size.getHeight());
    }
}
