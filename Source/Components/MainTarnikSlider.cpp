/*
 * Builds one gain column. It holds a caption, a value label bound to the gain parameter, a stereo
 * level meter reading the processor's level and peak feeds, and a slider that is also handed the
 * caption label. All four share one area, and resized places them at fractions of the column's
 * size, over a picture drawn in paint.
 */
#include "MainTarnikSlider.h"

#include "TarnikResources.h"

MainTarnikSlider::MainTarnikSlider (juce::String caption,
                                    juce::String,
                                    juce::RangedAudioParameter* gain,
                                    const std::array<std::atomic<float>, 2>& levels,
                                    const std::array<std::atomic<float>, 2>& peaks)
    : valueLabel (std::make_unique<TarnikClickableLabelComponent> (gain))
    , levelMeter (std::make_unique<LevelMeter> (levels, peaks))
    , slider (std::make_unique<TarnikSlider> (&titleLabel, gain))
    , parameter (gain)
{
    titleLabel.setText (caption, juce::dontSendNotification);
    titleLabel.setColour (juce::Label::textColourId, TarnikColours::LABEL_COLOUR);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setFont (TarnikFonts::MONTSERRAT);

    valueLabel->background = nullptr;
    valueLabel->suffix = " dB";
    // The text is refreshed after the suffix is set, so the first text shown already carries "
    // dB".
    valueLabel->refreshText();

    // Back to front; the meter and the rail let presses through to the value label.
    addAndMakeVisible (*valueLabel);
    addAndMakeVisible (titleLabel);
    addAndMakeVisible (*levelMeter);
    addAndMakeVisible (*slider);
}

void MainTarnikSlider::paint (juce::Graphics& g)
{
    if (auto* background = TarnikPics::GAIN_BACKGROUND.get())
        background->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
}

void MainTarnikSlider::resized()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // Each label row is 6.68% of the height. For h = 500 the row is about 33 px: the caption sits
    // at y = 5, the value label at y = 463, and the meter spans y = 33 to 466.
    const auto row = h * 0.0668f;

    // The caption's font height follows the row, at 65% of it.
    titleLabel.setFont (TarnikFonts::MONTSERRAT.withHeight (row * 0.65f));
    titleLabel.setBounds (0, (int) (0.01f * h), (int) w, (int) row);
    valueLabel->setBounds (0, (int) (0.9332f * h - 0.007f * h), (int) w, (int) row);
    levelMeter->setBounds (0, (int) row, (int) w, (int) (h * 0.8664f));
    // The slider is centred horizontally and spans 42.42% of the width. For w = 100 that is x = 28
    // and a width of 42.
    slider->setBounds ((int) (0.5f * w - 0.2121f * w), (int) (0.056f * h), (int) (0.2121f * w * 2.0f), (int) (h * 0.888f));
}
