/*
 * Draws either numbers or tick bars, one per step from 0 to steps, with the same spacing so two
 * instances of equal height line up.
 */
#include "LevelMeterNumperPaintComponent.h"

LevelMeterNumperPaintComponent::LevelMeterNumperPaintComponent (bool numbers)
    : drawNumbers (numbers)
{
    setInterceptsMouseClicks (false, false);
}

void LevelMeterNumperPaintComponent::paint (juce::Graphics& g)
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    g.setColour (scaleColour);

    // Sized for the widest number, the bottom one.
    const auto widest = (float) juce::String (juce::roundToInt (range.convertFrom0to1 (0.0f))).length();
    // For H = 400 and W = 30 the font is min(16, 15.8) = 15.8. Its whole height is taken off the
    // span, so the step is (400 - 15) / 6 = 64.2.
    const auto fontHeight = juce::jmin (0.04f * H, 0.87f * W / (widest * charWidthRatio));
    g.setFont (TarnikFonts::MONTSERRAT.withHeight (fontHeight));

    const auto divisor = stepDivisor != 0 ? stepDivisor : 1;
    const auto step = (H - (float) (int) fontHeight) / (float) (steps * divisor);

    for (int i = 0; i <= steps; ++i)
    {
        if (drawNumbers)
        {
            const auto text = i == 0 ? juce::String ("0") : "-" + juce::String (6 * i);
            g.drawText (text, (int) (0.25f * W + 0.005f * H), (int) ((float) i * step), (int) (0.87f * W), (int) fontHeight, juce::Justification::centredLeft, false);
        }
        else
        {
            // Each tick sits half a font height below its label's top, level with the middle of
            // the number.
            const auto y = (float) i * step + 0.5f * (float) (int) fontHeight;
            const auto x = ticksAtLeft ? 0.0f : W - 0.35f * W;
            g.fillRect (x, y - 0.0025f * H, 0.35f * W, 0.005f * H);
        }
    }
}
