// The value arc, the auto-range editor with its handles, and the force control.

#include "KnobRig.h"

using namespace editorkit;
using namespace tarnikParameter;

namespace
{
// True when the arc covers the point at `degrees` (clockwise from 12 o'clock) on the middle of its band.
bool arcCovers (const juce::Image& image, const RoundedPathPaint& arc, float degrees)
{
    // Samples one pixel on the centre line of the band: the radius from radiusFactor, rounded to
    // pixels, less half the rounded band width. With a height of 200 and a width factor of 0.05
    // the band is 10 pixels wide, so the point lies 5 pixels inside that radius. The screen y axis
    // grows downward, so x = centre + r sin a and y = centre - r cos a.
    const auto h = (float) image.getHeight();
    const auto mid = std::round (arc.radiusFactor * h) - 0.5f * std::round (arc.widthFactor * h);
    const auto a = juce::degreesToRadians (degrees);
    return image.getPixelAt (juce::roundToInt (0.5f * (float) image.getWidth() + mid * std::sin (a)),
                             juce::roundToInt (0.5f * h - mid * std::cos (a)))
               .getAlpha()
           > 128;
}

// Any pixel with some alpha counts, so anti-aliased edges add to the total.
int paintedPixels (const juce::Image& image)
{
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

    return count;
}
} // namespace

TEST (RoundedPathPaint, BandFollowsTheValueInBothDirections)
{
    TarnikCompressorAudioProcessor processor;
    auto& value = parameter (processor, Ratio);

    struct Case
    {
        const char* what;
        bool reverse;
        float start, normalised;
        std::vector<float> covered, clear;
    };

    // Main knobs start at 218 degrees (the pointer's lowest position), the threshold at 145 (its highest).
    const Case cases[] = {
        { "forward, zero: nothing", false, 218.0f, 0.0f, {}, { 218.0f, 300.0f } },
        { "forward, half", false, 218.0f, 0.5f, { 220.0f, 300.0f, 345.0f }, { 30.0f, 90.0f, 180.0f } },
        { "forward, full", false, 218.0f, 1.0f, { 220.0f, 0.0f, 130.0f }, { 170.0f, 190.0f } },
        { "threshold at the top: empty", true, 145.0f, 1.0f, {}, { 145.0f, 100.0f, 300.0f } },
        { "threshold at the bottom: about 285 degrees back from 145", true, 145.0f, 0.0f, { 140.0f, 0.0f, 250.0f, 226.0f }, { 205.0f, 180.0f, 160.0f } },
        { "threshold halfway: back to the pointer", true, 145.0f, 0.5f, { 140.0f, 60.0f, 10.0f }, { 340.0f, 250.0f } },
    };

    // Forward bands run clockwise from the start over the span times the value: half of 294 from
    // 218 ends near 5 degrees, so 345 is covered and 30 is not, and full ends at 152, leaving 170
    // and 190 clear. Reverse bands run anticlockwise over 285.5 times one minus the value. At zero
    // they reach about 219.5 and at half about 2.25, which is why 226 and 10 are covered but 205
    // and 340 are clear.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RoundedPathPaint arc (&value);
        arc.setStartDegrees (c.start);
        // Reverse arcs use a shorter span than forward ones; the expected angles in the table
        // depend on both figures.
        arc.spanDegrees = c.reverse ? 285.5f : 294.0f;
        arc.widthFactor = 0.05f;
        arc.reverse = c.reverse;
        arc.setSize (200, 200);
        value.setValueNotifyingHost (c.normalised);

        const auto image = snapshot (arc);

        for (auto degrees : c.covered)
            EXPECT_TRUE (arcCovers (image, arc, degrees)) << degrees;

        for (auto degrees : c.clear)
            EXPECT_FALSE (arcCovers (image, arc, degrees)) << degrees;

        // An empty band must draw nothing at all, not even the dot that small non-zero values get
        // in the next test.
        if (c.covered.empty())
        {
            EXPECT_EQ (paintedPixels (image), 0);
        }
    }
}

TEST (RoundedPathPaint, SmallValuesDrawADotThatGrowsToTheBandWidth)
{
    TarnikCompressorAudioProcessor processor;
    auto& value = parameter (processor, Mix);
    RoundedPathPaint arc (&value);
    // With a 296-degree span, the value at which the drawing switches from dot to band differs
    // from the cases above.
    arc.spanDegrees = 296.0f;
    arc.widthFactor = 0.05f;
    arc.setSize (200, 200);

    // Over 296 degrees a sweep of 0.2 rad is a value of about 0.0387.
    std::vector<int> sizes;

    // The first two values stay well under the switch, 0.038 sits just below it and 0.045 just
    // past it.
    for (auto v : { 0.01f, 0.02f, 0.038f, 0.045f })
    {
        value.setValueNotifyingHost (v);
        sizes.push_back (paintedPixels (snapshot (arc)));
    }

    // Even 0.01 paints something.
    EXPECT_GT (sizes[0], 0);
    EXPECT_LT (sizes[0], sizes[1]);
    EXPECT_LT (sizes[1], sizes[2]);
    // At the switch to a band the dot is a full-width circle (10 pixels across): about 80 pixels.
    EXPECT_NEAR (sizes[2], 78, 16);
    // Past the switch the band is at least as large as the full dot.
    EXPECT_GE (sizes[3], sizes[2]);
}

//==============================================================================
namespace
{
struct HandleRig
{
    // The colours are set before the value starts at 0.5, and pending messages are pumped before
    // any test input arrives.
    HandleRig()
    {
        handle.fillColour = handle.strokeColour = juce::Colours::green;
        handle.disabledColour = juce::Colours::grey;
        value.setValueNotifyingHost (0.5f);
        pump (5);
    }

    TarnikCompressorAudioProcessor processor;
    juce::RangedAudioParameter& value = parameter (processor, MinAutoRatio);
    std::vector<float> shown;
    int releases = 0;
    // Declared after the members its callbacks capture, so they are already built when the handle
    // is. shown records each percentage the handle reports, and releases counts calls of the
    // second callback.
    RoundedValueChanger handle { &value, [this] (float p)
                                 { shown.push_back (p); },
                                 [this] (float)
                                 { ++releases; } };
};
} // namespace

TEST (RoundedValueChanger, OnePixelIsOneHundredthAndEachDragIsOneGesture)
{
    HandleRig rig;
    HostRecorder host (rig.processor);
    TestWindow window (rig.handle, 30, 30, { 40, 400 });
    PeerInput input (window);
    const auto centre = input.centreOf (rig.handle);

    // A 30-pixel upward drag from 0.5 gives 0.8, one hundredth per pixel.
    input.dragBy (centre, -30.0f);
    EXPECT_NEAR (rig.value.getValue(), 0.8f, 1.0e-5f);

    // Far past the end stops at 1; moving back changes the value at once.
    input.press (centre);
    // From 0.8, 100 pixels up would add 1.0, but the value stops at 1.
    input.drag (centre + juce::Point<float> (0.0f, -100.0f));
    EXPECT_EQ (rig.value.getValue(), 1.0f);
    // Coming back 5 pixels from the clamp gives 0.95, so movement counts from where the value
    // stopped, not from the press.
    input.drag (centre + juce::Point<float> (0.0f, -95.0f));
    EXPECT_NEAR (rig.value.getValue(), 0.95f, 1.0e-5f);
    input.release (centre + juce::Point<float> (0.0f, -95.0f));

    const auto r = host.get (rig.value);
    // Each press-to-release is one gesture: two drags give two begins, two ends and two release
    // callbacks.
    EXPECT_EQ (r.gestureBegins, 2);
    EXPECT_EQ (r.gestureEnds, 2);
    EXPECT_FALSE (r.changedOutsideGesture);
    EXPECT_EQ (rig.releases, 2);

    // The owner hears the percentage at the press and before every step.
    ASSERT_GE (rig.shown.size(), 3u);
    EXPECT_EQ (rig.shown.front(), 50.0f);
    // The last report is 100, not 95, because each report comes before its step.
    EXPECT_EQ (rig.shown.back(), 100.0f);
}

TEST (RoundedValueChanger, DisabledIgnoresPressesButADragThatLosesItsEnableStillEnds)
{
    HandleRig rig;
    HostRecorder host (rig.processor);
    TestWindow window (rig.handle, 30, 30, { 40, 400 });
    PeerInput input (window);
    const auto centre = input.centreOf (rig.handle);

    // While disabled, neither a drag nor a wheel notch moves the value or opens a gesture, even
    // after waiting past the wheel pause.
    rig.handle.setEnabled (false);
    input.dragBy (centre, -10.0f);
    input.wheel (centre, 50.0f / 256.0f);
    pump (WheelGesture::pauseMilliseconds + 100);
    EXPECT_EQ (rig.value.getValue(), 0.5f);
    EXPECT_EQ (host.get (rig.value).gestureBegins, 0);
    EXPECT_EQ (rig.releases, 0);

    rig.handle.setEnabled (true);
    input.press (centre);
    input.drag (centre + juce::Point<float> (0.0f, -10.0f));
    // Disabling mid-drag stops further movement: the second 10 pixels are ignored and the value
    // stays at 0.6.
    rig.handle.setEnabled (false);
    input.drag (centre + juce::Point<float> (0.0f, -20.0f));
    input.release (centre + juce::Point<float> (0.0f, -20.0f));

    EXPECT_NEAR (rig.value.getValue(), 0.6f, 1.0e-5f);
    // The release still closes the gesture and calls the release callback, so the host is left
    // with no open gesture.
    EXPECT_EQ (host.openGestures (rig.value), 0);
    EXPECT_EQ (host.get (rig.value).gestureEnds, 1);
    EXPECT_EQ (rig.releases, 1);
}

TEST (RoundedValueChanger, WheelStepsAreOneGesturePerBurst)
{
    HandleRig rig;
    HostRecorder host (rig.processor);
    TestWindow window (rig.handle, 30, 30, { 40, 400 });
    PeerInput input (window);
    const auto centre = input.centreOf (rig.handle);
    // One wheel notch as a delta; it is sent three times, the third with shift for a fine step.
    constexpr auto notch = 50.0f / 256.0f;

    input.wheel (centre, notch);
    input.wheel (centre, notch);
    input.wheel (centre, notch, juce::ModifierKeys::shiftModifier);
    // Two full steps and one fine step from 0.5, all inside a single open gesture.
    EXPECT_NEAR (rig.value.getValue(), 0.5f + 2 * WheelGesture::notchStep + WheelGesture::notchStep * WheelGesture::fineStepFactor, 1.0e-5f);
    EXPECT_EQ (host.openGestures (rig.value), 1);
    // Reported before the fine step, so it reflects only the two full notches.
    EXPECT_EQ (rig.shown.back(), 54.0f);
    EXPECT_EQ (rig.releases, 0);

    // The burst closes by itself after the pause; the wait ends when no gesture is open.
    ASSERT_TRUE (pumpUntil ([&]
                            { return host.openGestures (rig.value) == 0; }));
    EXPECT_EQ (host.get (rig.value).gestureBegins, 1);
    EXPECT_FALSE (host.get (rig.value).changedOutsideGesture);
    // One begin covers all three notches, and the release callback fires once when the burst ends.
    EXPECT_EQ (rig.releases, 1);

    // A press ends a burst at once, before its own gesture begins.
    input.wheel (centre, -notch);
    input.press (centre);
    // The new notch opened a second gesture; the press ended it at once, giving two ends, and
    // opened its own, leaving one open.
    EXPECT_EQ (host.get (rig.value).gestureEnds, 2);
    EXPECT_EQ (host.openGestures (rig.value), 1);
    input.release (centre);
    EXPECT_EQ (host.openGestures (rig.value), 0);
}

//==============================================================================
// The auto-range editor and the force control of the real ratio knob.

namespace
{
using knobrig::StripRig;

// Angle (degrees clockwise from 12 o'clock) of a point about the centre of `c`.
float angleAbout (const juce::Component& c, juce::Point<float> p)
{
    const auto d = p - c.getLocalBounds().toFloat().getCentre();
    // atan2 (x, -y) gives 0 at the top and 90 to the right because y grows downward; negative
    // results are moved into 0 ... 360.
    auto degrees = juce::radiansToDegrees (std::atan2 (d.x, -d.y));
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

int whitePixels (juce::Component& c)
{
    // The snapshot is taken at four times scale. Only near-opaque, near-white pixels count, so the
    // handles' normal colours are not taken for white.
    const auto image = snapshot (c, 4.0f);
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto p = image.getPixelAt (x, y); p.getAlpha() > 200 && p.getRed() > 230 && p.getGreen() > 230 && p.getBlue() > 230)
                ++count;

    return count;
}

// True when the range arc covers the middle of its band at the angle of `value` (0 ... 1).
bool rangeCovers (RoundedPathValueSetter& editor, float value)
{
    // Without the handles: only the arc counts.
    constexpr float scale = 4.0f;
    // The second argument leaves child components out of the snapshot, so the handles cannot cover
    // the sample point.
    const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), false, scale);

    const auto w = (double) editor.getWidth(), h = (double) editor.getHeight();
    // The radius of the band's centre line comes from the editor's size, with q the height less a
    // fifth of the width. For q = 100 the middle sits at 100 * 0.482 - 100 * 0.025 = 45.7 pixels;
    // below 60 the larger factor applies.
    const auto q = h - 0.2 * w;
    const auto mid = (float) ((q < 60.0 ? q * 0.488 : q * 0.482) - q * 0.025);
    // The range arc starts at 216 degrees and sweeps 284.5 over the full value.
    const auto a = juce::degreesToRadians (216.0f + value * 284.5f);
    // Coordinates are scaled by 4 to match the snapshot.
    const auto x = ((float) w * 0.5f + mid * std::sin (a)) * scale;
    const auto y = ((float) h * 0.5f - mid * std::cos (a)) * scale;
    return image.getPixelAt (juce::roundToInt (x), juce::roundToInt (y)).getAlpha() > 100;
}
} // namespace

TEST (RoundedPathValueSetter, HandlesSitAtTheirValuesAndCrossedHandlesTurnWhite)
{
    // Both strip sizes are checked, since the geometry scales with the strip.
    for (const auto large : { false, true })
    {
        SCOPED_TRACE (large ? "large" : "base size");
        StripRig rig (large);
        automate (rig.processor, IsAutoRatio, 1.0f);
        auto& editor = *rig.strip.ratioKnob->rangeEditor;

        automate (rig.processor, MinAutoRatio, 0.25f);
        automate (rig.processor, MaxAutoRatio, 0.75f);

        // Handle centres: 212 degrees at 0, sweeping 291.5 (min) and 292.5 (max) degrees.
        const auto minCentre = editor.minChanger->getBounds().toFloat().getCentre();
        const auto maxCentre = editor.maxChanger->getBounds().toFloat().getCentre();
        // Min at 0.25 sits at 212 + 72.9, about 285 degrees; max at 0.75 sits at 212 + 219.4 =
        // 431.4, which is about 71 after taking off a full turn.
        EXPECT_NEAR (angleAbout (editor, minCentre), 212.0f + 0.25f * 291.5f, 4.0f);
        EXPECT_NEAR (angleAbout (editor, maxCentre), 212.0f + 0.75f * 292.5f - 360.0f, 4.0f);
        // Handles that are in order show no white.
        EXPECT_EQ (whitePixels (*editor.minChanger) + whitePixels (*editor.maxChanger), 0);

        // Inside 0.25 ... 0.75 the arc is drawn; 0.1 and 0.9 lie outside it.
        for (auto v : { 0.3f, 0.5f, 0.7f })
            EXPECT_TRUE (rangeCovers (editor, v)) << v;
        for (auto v : { 0.1f, 0.9f })
            EXPECT_FALSE (rangeCovers (editor, v)) << v;

        // Crossed: both white, and the arc still runs from the lower to the higher value.
        automate (rig.processor, MinAutoRatio, 0.8f);
        automate (rig.processor, MaxAutoRatio, 0.4f);
        EXPECT_GT (whitePixels (*editor.minChanger), 0);
        EXPECT_GT (whitePixels (*editor.maxChanger), 0);
        EXPECT_TRUE (rangeCovers (editor, 0.6f));
        EXPECT_FALSE (rangeCovers (editor, 0.2f));
        EXPECT_FALSE (rangeCovers (editor, 0.95f));
    }
}

TEST (RoundedPathValueSetter, BuiltWithCrossedValuesBothHandlesAreWhiteAtOnce)
{
    // The values are crossed before the strip exists, so the white look must come from
    // construction, with no later parameter change to trigger it.
    knobrig::PlainProcessor processor;
    testhelpers::setPlain (processor, MinAutonAttack, 0.9f);
    testhelpers::setPlain (processor, MaxAutonAttack, 0.1f);
    testhelpers::setPlain (processor, IsAutonAttack, 1.0f);

    MixingComponent strip (processor);
    strip.setSize (655, 143);
    auto& editor = *strip.attackKnob->rangeEditor;
    EXPECT_GT (whitePixels (*editor.minChanger), 0);
    EXPECT_GT (whitePixels (*editor.maxChanger), 0);
}

TEST (RoundedPathValueSetter, TheLabelShowsTheHandleWhileItMovesAndTheKnobAfter)
{
    StripRig rig;
    PeerInput input (rig.window);
    HostRecorder host (rig.processor);
    auto& knob = *rig.strip.ratioKnob;
    automate (rig.processor, IsAutoRatio, 1.0f);
    automate (rig.processor, MinAutoRatio, 0.2f);
    automate (rig.processor, MaxAutoRatio, 0.9f);

    struct Case
    {
        const char* what;
        RoundedValueChanger* handle;
        ParameterID changed;
        float start;
        juce::String prefix;
    };

    const Case cases[] = { { "min", knob.rangeEditor->minChanger.get(), MinAutoRatio, 0.2f, "MIN: " },
                           { "max", knob.rangeEditor->maxChanger.get(), MaxAutoRatio, 0.9f, "MAX: " } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto centre = input.centreOf (*c.handle);
        // On press the label shows the handle's value, 20% or 90%.
        input.press (centre);
        EXPECT_EQ (rig.labelText (knob), c.prefix + juce::String (juce::roundToInt (c.start * 100)) + "%");

        // One pixel is 0.01; the label lags one step behind the handle.
        for (int dy = 1; dy <= 5; ++dy)
            input.drag (centre - juce::Point<float> (0.0f, (float) dy));

        EXPECT_NEAR (parameter (rig.processor, c.changed).getValue(), c.start + 0.05f, 1.0e-5f);
        // After five pixels the value is start + 0.05 while the label shows start + 0.04, one step
        // behind.
        EXPECT_EQ (rig.labelText (knob), c.prefix + juce::String (juce::roundToInt (c.start * 100) + 4) + "%");

        // Automation of the knob itself does not overwrite the held text.
        automate (rig.processor, Ratio, 8.0f);
        EXPECT_TRUE (rig.labelText (knob).startsWith (c.prefix));

        input.release (centre - juce::Point<float> (0.0f, 5.0f));
        // On release the label returns to the knob's own text, which now reflects the automated
        // ratio of 8.
        EXPECT_EQ (rig.labelText (knob), "1:8");
        // The whole press, drag and release is one gesture on the changed parameter.
        EXPECT_EQ (host.get (parameter (rig.processor, c.changed)).gestureBegins, 1);
        EXPECT_EQ (host.openGestures (parameter (rig.processor, c.changed)), 0);
    }
}

TEST (RoundedPathValueSetter, WithAutoOffTheEditorIsDimAndIgnoresTheMouse)
{
    StripRig rig;
    PeerInput input (rig.window);
    auto& editor = *rig.strip.ratioKnob->rangeEditor;
    // Auto stays off here, so the handles must not respond.
    automate (rig.processor, MinAutoRatio, 0.2f);
    automate (rig.processor, MaxAutoRatio, 0.6f);

    for (auto* handle : { editor.minChanger.get(), editor.maxChanger.get() })
    {
        // Each handle maps to its own parameter, which is compared before and after a drag and a
        // wheel notch.
        const auto before = parameter (rig.processor, handle == editor.minChanger.get() ? MinAutoRatio : MaxAutoRatio).getValue();
        input.dragBy (input.centreOf (*handle), -10.0f);
        input.wheel (input.centreOf (*handle), 50.0f / 256.0f);
        EXPECT_EQ (parameter (rig.processor, handle == editor.minChanger.get() ? MinAutoRatio : MaxAutoRatio).getValue(), before);
    }

    // The arc and the handles take the dim colour; with auto on, the knob's colour.
    const auto dim = TarnikColours::FORCE_LABEL_COLOUR.withAlpha ((juce::uint8) 0x99);
    // The dim arc ends use the force label colour at alpha 0x99, with the fill a brightened
    // version of it.
    EXPECT_EQ (editor.endColour, dim);
    EXPECT_EQ (editor.fillColour, dim.brighter (0.5f));
    const auto dimLook = snapshot (editor);

    automate (rig.processor, IsAutoRatio, 1.0f);
    EXPECT_EQ (editor.endColour, TarnikColours::RATIO_MAIN_COLOUR);
    // Turning auto on must repaint visibly, not only change the stored colour.
    EXPECT_GT (countDifferentPixels (dimLook, snapshot (editor)), 20);
}

TEST (ForceComponent, ScaleLabelsSetTheEndsAndTheCentreAndShowWhereTheForceIs)
{
    StripRig rig;
    PeerInput input (rig.window);
    HostRecorder host (rig.processor);
    auto& force = *rig.strip.ratioKnob->forceComponent;
    const auto main = TarnikColours::RATIO_MAIN_COLOUR;
    const auto dim = TarnikColours::FORCE_LABEL_COLOUR;
    const auto colourOf = [] (juce::Label& l)
    { return l.findColour (juce::Label::textColourId); };

    // The three labels mark the top, centre and bottom of the force range.
    EXPECT_EQ (force.topLabel.getText(), "12");
    EXPECT_EQ (force.middleLabel.getText(), "0");
    EXPECT_EQ (force.bottomLabel.getText(), "-12");

    // Auto off: the clicks do nothing and everything is dim.
    input.click (input.centreOf (force.topLabel));
    EXPECT_EQ (parameter (rig.processor, RatioForce).getValue(), 0.5f);
    EXPECT_EQ (colourOf (force.middleLabel), dim);
    EXPECT_EQ (force.slider->fillColour, dim);

    automate (rig.processor, IsAutoRatio, 1.0f);
    EXPECT_EQ (colourOf (force.middleLabel), main);
    EXPECT_EQ (force.slider->fillColour, main);

    struct Case
    {
        juce::Label* label;
        float expected;
    };

    // Top sets the normalised value to 1, bottom to 0 and middle to 0.5; after each click only the
    // clicked label takes the main colour.
    for (const auto& c : { Case { &force.topLabel, 1.0f }, Case { &force.bottomLabel, 0.0f }, Case { &force.middleLabel, 0.5f } })
    {
        SCOPED_TRACE (c.label->getText());
        input.click (input.centreOf (*c.label));
        EXPECT_EQ (parameter (rig.processor, RatioForce).getValue(), c.expected);

        for (auto* l : { &force.topLabel, &force.middleLabel, &force.bottomLabel })
            EXPECT_EQ (colourOf (*l), l == c.label ? main : dim) << l->getText();
    }

    // Three clicks make three complete gestures, with nothing changed outside them.
    EXPECT_EQ (host.get (parameter (rig.processor, RatioForce)).gestureBegins, 3);
    EXPECT_EQ (host.openGestures (parameter (rig.processor, RatioForce)), 0);
    EXPECT_FALSE (host.get (parameter (rig.processor, RatioForce)).changedOutsideGesture);

    // A force between the marks lights none of them.
    automate (rig.processor, RatioForce, 3.0f);
    for (auto* l : { &force.topLabel, &force.middleLabel, &force.bottomLabel })
        EXPECT_EQ (colourOf (*l), dim);
}

TEST (ForceComponent, DraggingTheBarShowsTheForceInTheKnobsLabel)
{
    StripRig rig;
    PeerInput input (rig.window);
    auto& knob = *rig.strip.attackKnob;
    auto& bar = *knob.forceComponent->slider;
    automate (rig.processor, IsAutonAttack, 1.0f);
    const auto knobText = rig.labelText (knob);

    // The top edge of the bar maps to the top of the force range.
    const auto top = input.at (bar, { (float) bar.getWidth() * 0.5f, 0.0f });
    input.press (top);
    // While pressed, the knob's label shows the force instead of the knob's value.
    EXPECT_EQ (rig.labelText (knob), "12.0 dB");
    // Moving down three quarters of the bar covers 18 dB of the 24 dB range: 12 - 18 = -6.
    input.drag (top + juce::Point<float> (0.0f, (float) bar.getHeight() * 0.75f));
    EXPECT_EQ (rig.labelText (knob), "-6.0 dB");
    input.release (top + juce::Point<float> (0.0f, (float) bar.getHeight() * 0.75f));

    EXPECT_NEAR (plainValue (rig.processor, AttackForce), -6.0f, 1.0e-4f);
    // After release the label goes back to the knob's text captured before the press.
    EXPECT_EQ (rig.labelText (knob), knobText);
}
