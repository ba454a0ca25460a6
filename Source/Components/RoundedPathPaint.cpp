/*
 * Paints a knob's value arc from the parameter's normalised value. A ParameterFollower triggers
 * repaints, and each paint rebuilds one band path and fills it with a shared gradient.
 * addRoundedBand and fillWithArcGradient are static so that the auto-range editor builds its arc
 * the same way. Radius and thickness scale with height only.
 */
#include "RoundedPathPaint.h"

#include "TarnikResources.h"

namespace
{
juce::Point<float> pointAt (juce::Point<float> centre, float radius, float angle)
{
    // Angle 0 points straight up and angles grow clockwise; at pi/2 the point lies `radius` to the
    // right of the centre.
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}
} // namespace

RoundedPathPaint::RoundedPathPaint (juce::RangedAudioParameter* p)
    : parameter (p)
    , fillColour (TarnikColours::LABEL_COLOUR.brighter (0.5f))
    , endColour (TarnikColours::LABEL_COLOUR)
{
    setInterceptsMouseClicks (false, false);

    // With no parameter there is no follower, and paint draws nothing.
    if (parameter != nullptr)
        attachment = std::make_unique<ParameterFollower> (*this, *parameter, [this] (float)
                                                          { valueChanged(); });
}

void RoundedPathPaint::valueChanged()
{
    // Auto mode rewrites the value every audio block, mostly unchanged.
    if (parameter->getValue() != shownValue)
        repaint();
}

void RoundedPathPaint::setStartDegrees (float degrees)
{
    startDegrees = degrees;
    startRadians = juce::degreesToRadians (degrees);
}

void RoundedPathPaint::addRoundedBand (juce::Path& path, juce::Point<float> centre, float outerRadius, float width, float startAngle, float sweep)
{
    if (width <= 0.0f)
        return;

    constexpr auto pi = juce::MathConstants<float>::pi;
    const auto innerRadius = outerRadius - width;
    const auto capRadius = width * 0.5f;
    const auto midRadius = outerRadius - capRadius;
    const auto endAngle = startAngle + sweep;
    // The caps bulge away from the band: forwards at the value end, backwards at the start.
    const auto direction = sweep < 0.0f ? -1.0f : 1.0f;

    // The outline runs along the outer arc from start to end, round the end cap, back along the
    // inner arc, then round the start cap, and is then closed.
    path.addCentredArc (centre.x, centre.y, outerRadius, outerRadius, 0.0f, startAngle, endAngle, true);

    const auto endCap = pointAt (centre, midRadius, endAngle);
    path.addCentredArc (endCap.x, endCap.y, capRadius, capRadius, 0.0f, endAngle, endAngle + direction * pi, false);

    if (innerRadius > 0.0f)
        path.addCentredArc (centre.x, centre.y, innerRadius, innerRadius, 0.0f, endAngle, startAngle, false);
    else
        path.lineTo (centre);

    const auto startCap = pointAt (centre, midRadius, startAngle);
    // The start cap runs from the inner edge, at startAngle + pi seen from the cap's centre, half
    // a turn to the outer edge.
    path.addCentredArc (startCap.x, startCap.y, capRadius, capRadius, 0.0f, startAngle + pi, startAngle + pi + direction * pi, false);
    path.closeSubPath();
}

void RoundedPathPaint::fillWithArcGradient (juce::Graphics& g, const juce::Path& path, juce::Point<float> centre, juce::Colour fillColour, juce::Colour endColour)
{
    // The gradient is vertical, from the centre down 100 px. The extra stops keep fillColour down
    // to 12.5 px below the centre and endColour from 87.5 px on.
    juce::ColourGradient gradient (fillColour, centre.x, centre.y, endColour, centre.x, centre.y + 100.0f, false);
    gradient.addColour (0.125, fillColour);
    gradient.addColour (0.875, endColour);
    g.setGradientFill (gradient);
    g.fillPath (path);
}

void RoundedPathPaint::paint (juce::Graphics& g)
{
    if (parameter == nullptr)
        return;

    const auto height = (float) getHeight();
    // Example: at height 200 the outer radius is 93 and the band is 6 thick.
    const auto outerRadius = std::round (radiusFactor * height);
    const auto width = std::round (widthFactor * height);
    const juce::Point<float> centre ((float) getWidth() * 0.5f, height * 0.5f);
    shownValue = parameter->getValue();
    // Example: with a span of 285.5 degrees, value 0.5 gives a sweep of about 2.49 rad, so the
    // band is drawn over 2.29 rad.
    const auto sweep = juce::degreesToRadians (spanDegrees) * shownValue;

    band.clear();

    if (reverse)
    {
        // Runs back from the top of the range to the pointer; empty at the very top.
        const auto phi = sweep - reverseOffsetRadians;

        // Example: value 0 gives phi of about -4.78, a band of about -4.98 rad drawn
        // counter-clockwise. Value 1 gives phi of about 0.208, which is above 0.2, so nothing is
        // drawn.
        if (phi < valueEndRadians)
            addRoundedBand (band, centre, outerRadius, width, startRadians, phi - valueEndRadians);
    }
    else if (sweep > valueEndRadians)
    {
        addRoundedBand (band, centre, outerRadius, width, startRadians, sweep - valueEndRadians);
    }
    else if (sweep > 0.0f)
    {
        // The dot grows linearly with the value. At sweep 0.1 with a width of 6 it is 3 across,
        // and it reaches the full band width, 6, at the 0.2 rad threshold.
        const auto diameter = 5.0f * sweep * width;
        const auto dot = pointAt (centre, outerRadius - width * 0.5f, startRadians);
        band.addEllipse (dot.x - diameter * 0.5f, dot.y - diameter * 0.5f, diameter, diameter);
    }

    // In normal mode value 0 builds no path, so nothing is filled.
    if (! band.isEmpty())
        fillWithArcGradient (g, band, centre, fillColour, endColour);
}
