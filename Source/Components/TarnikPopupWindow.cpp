/*
 * Shows a message with a warning sign and one button, and removes itself once that button is
 * clicked. The button is centred horizontally. The text runs from the button's left edge to the
 * right side, and the sign sits centred in the margin to the left. dismiss runs the callback,
 * takes the pop-up off its parent, and posts a lambda that holds a shared_ptr to it. The pop-up is
 * deleted when the message queue discards that lambda.
 */
#include "TarnikPopupWindow.h"

#include "TarnikResources.h"

#include <memory>

TarnikPopupWindow::TarnikPopupWindow (juce::String buttonText, juce::String messageText, std::function<void()> onDismiss)
    : message (std::move (messageText))
    , okButton (std::move (buttonText), [this]
                { dismiss(); })
    , callback (std::move (onDismiss))
{
    addAndMakeVisible (okButton);
}

void TarnikPopupWindow::setFont (juce::Font newFont)
{
    font = newFont;
    okButton.font = newFont;
    repaint();
}

void TarnikPopupWindow::dismiss()
{
    // A second call, such as another click already queued, does nothing.
    if (dismissed)
        return;

    dismissed = true;
    // Disabling the button makes its mouseDown ignore any further presses.
    okButton.setEnabled (false);

    if (callback != nullptr)
        callback();

    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);

    setVisible (false);

    // The button's mouse handler is still running: the pop-up goes when the queue releases it.
    juce::MessageManager::callAsync ([self = std::shared_ptr<TarnikPopupWindow> (this)] {});
}

int TarnikPopupWindow::buttonX() const
{
    const auto w = (float) getWidth();
    // Example: width 400 and ratio 0.25 give a 100-pixel button starting at (400-100)/2 = 150.
    return (int) ((w - buttonWidthRatio * w) * 0.5f);
}

void TarnikPopupWindow::resized()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    okButton.setBounds (buttonX(), (int) (buttonYRatio * h), (int) (buttonWidthRatio * w), (int) (h * buttonHeightRatio));
}

juce::Path TarnikPopupWindow::warningSign() const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto size = (float) (int) (w * iconSizeRatio);
    const auto top = (float) (int) (h * iconYRatio);
    // Centres the sign in the margin left of the button. With width 400: size 68, left (150-68)/2
    // = 41.
    const auto left = (float) (int) (((float) buttonX() - size) * 0.5f);

    juce::Path triangle;
    triangle.addTriangle (left + 0.5f * size, top, left + size, top + size, left, top + size);
    auto sign = triangle.createPathWithRoundedCorners (5.0f);

    // Cut from our own bold face, so the mark shows on machines without system fonts.
    juce::GlyphArrangement mark;
    // The clamp keeps the font height positive when the component has no size yet.
    const auto markFont = TarnikFonts::MONTSERRAT.withHeight (juce::jlimit (0.1f, 10000.0f, 0.9f * size));
    mark.addFittedText (markFont, "!", left, 1.16f * top, size, size, juce::Justification::centred, 1);
    juce::Path markOutline;
    mark.createPath (markOutline);
    sign.addPath (markOutline);
    // Even-odd filling makes the mark's outline cut a hole through the filled triangle, so the
    // mark shows as the background.
    sign.setUsingNonZeroWinding (false);
    return sign;
}

void TarnikPopupWindow::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    if (background != nullptr)
        background->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);

    const auto x = (float) buttonX();
    juce::AttributedString text;
    text.append (message, font.withHeight (textHeightRatio * h), textColour);
    text.setJustification (juce::Justification::left);
    text.setWordWrap (juce::AttributedString::byWord);

    juce::TextLayout layout;
    // The text is wrapped to the width from the button's left edge to the right side, with lines
    // kept at similar lengths.
    layout.createLayoutWithBalancedLineLengths (text, w - x);
    layout.draw (g, { x, textYRatio * h, w - x, layout.getHeight() });

    g.setColour (textColour);
    g.fillPath (warningSign());
}
