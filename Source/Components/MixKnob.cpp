/*
 * Sets up the mix knob on top of CaptionedScrollCnob. The constructor adjusts the inherited arc
 * and base-picture fields, then adds a toggle button bound to the bypass parameter. Clicks go out
 * through switchParameter::toggleFromButton, and parameter changes come back through a
 * ParameterAttachment that mirrors the state onto the button and repaints. paint draws a base
 * picture, a rounded frame and the name; resized places the arc, the knob and the button.
 */
#include "MixKnob.h"

#include "SwitchParameter.h"
#include "TarnikResources.h"
#include "TarnikToggleButton.h"

MixKnob::MixKnob (std::string name, juce::Drawable* pointer, juce::RangedAudioParameter* mix, juce::RangedAudioParameter* bypass)
    : CaptionedScrollCnob (name, pointer, mix, 0.0f, 100.0f, 0.0f, 240.5f, 280.5f)
    , frameColour (TarnikColours::MIX_FRAME_COLOUR)
{
    setName (name);

    // MixingComponent later sets radiusFactor, widthFactor, baseSize and baseY again, so for that
    // knob its values are the ones that are drawn.
    pathPaint->setStartDegrees (217.0f);
    pathPaint->radiusFactor = 0.9f;
    pathPaint->widthFactor = 0.05f;
    pathPaint->spanDegrees = 296.0f;
    pathScaleY = 1.1f;
    baseSize = 0.62f;
    baseY = 0.215f;
    alternateBase = TarnikPics::DB_KNOB_BASE.get();

    bypassButtonInit ("BYPASS", bypass);
}

MixKnob::~MixKnob() = default;

void MixKnob::bypassButtonInit (juce::String text, juce::RangedAudioParameter* bypass)
{
    bypassParameter = bypass;
    bypassButton = std::make_unique<TarnikToggleButton> (text, [this]
                                                         { switchParameter::toggleFromButton (*bypassParameter, *bypassButton); });
    bypassButton->offImage = TarnikPics::AUTO_MIX_ON_PIC.get();
    bypassButton->onImage = TarnikPics::AUTO_MIX_OFF_PIC.get();
    bypassAttachment = std::make_unique<juce::ParameterAttachment> (*bypass, [this] (float value)
                                                                    {
                                                                        bypassButton->mirror (value != 0.0f);
                                                                        repaint(); });
    // A ParameterAttachment reports the current value only after sendInitialUpdate, which is not
    // called here, so the starting state is read from the parameter directly.
    bypassButton->isOn = switchParameter::isOn (*bypass);
    addAndMakeVisible (*bypassButton);
}

void MixKnob::resized()
{
    const auto w = (float) getWidth();
    const auto h = (double) getHeight();

    // The arc occupies a square half the width wide, centred horizontally and starting 30% down.
    pathPaint->setBounds ((int) ((w - 0.5f * w) * 0.5f), (int) (h * 0.3), (int) (0.5f * w), (int) (0.5f * w));

    const auto e = 0.25f * w;
    // The knob is a square a quarter of the width wide. For w = 200 and h = 300 that gives e = 50,
    // x = 75 and y = 75 + 60 - 25 = 110.
    knob->setBounds ((int) ((w - e) * 0.5f), (int) (h * 0.25 + w * 0.3 - 0.5 * e), (int) e, (int) e);

    bypassButton->setBounds ((int) ((w - 0.31f * w) * 0.5f), 0, (int) (0.31f * w), (int) (h * 0.13));
}

void MixKnob::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto s = baseSize * w;
    const auto top = baseY * h;

    // knobBase takes precedence, and the alternate picture is drawn only when knobBase is null.
    if (knobBase != nullptr)
    {
        knobBase->drawWithin (g, { (w - s) * 0.5f, top, s, s }, juce::RectanglePlacement::fillDestination, 1.0f);
    }
    else if (alternateBase != nullptr)
    {
        const auto a = 1.3f * s;
        const auto width = getWidth();
        juce::Rectangle<float> area;

        // Three width bands shift the picture slightly. For example, a width of 120 uses the 0.49
        // and 1.93 factors.
        if (width >= 152)
            area = { (w - a) * 0.5f, (h - 1.94f * top) * 0.5f, a, a };
        else if (width >= 94)
            area = { (w - a) * 0.49f, (h - 1.93f * top) * 0.5f, a, a };
        else
            area = { (w - a) * 0.48f, (h - 1.98f * top) * 0.5f, a, a };

        alternateBase->drawWithin (g, area, juce::RectanglePlacement::fillDestination, 1.0f);
    }

    const auto thickness = w * 0.005f;
    g.setColour (frameColour);
    // The frame is a square of 0.8 w whose bottom edge sits on the component's bottom edge.
    g.drawRoundedRectangle (0.1f * w, h - 0.8f * w, 0.8f * w, 0.8f * w, 10.0f, thickness);

    g.setColour (TarnikColours::LABEL_COLOUR);
    g.setFont (TarnikFonts::MONTSERRAT.withHeight (0.1f * h));
    g.drawText (getName(), juce::Rectangle<float> (0.25f * w, 0.8f * h, 0.5f * w, 0.1f * h), juce::Justification::centred, false);
}
