// The panel sections: their layout at both editor sizes, the gain knobs, and the display's
// per-curve settings holders.

#include "KnobRig.h"

#include "CaptionedScrollCnob.h"
#include "InGainComponent.h"
#include "OutGainComponent.h"
#include "ParameterDrawer.h"
#include "TarnikSwapButton.h"

using namespace knobrig;

namespace
{
using Bounds = juce::Rectangle<int>;

// One expected placement: the name streamed into a failure message, a getter called only when the
// row is checked, and the bounds expected at the base and at the large editor size, each relative
// to the component's parent.
struct Layout
{
    const char* child;
    std::function<juce::Component&()> get;
    Bounds base, large;
};

// Compares bounds as strings so that a failing row prints both rectangles in x y w h form,
// followed by the row's name and the size tag; a failing row does not stop the rows after it.
void expectLayout (bool large, const std::vector<Layout>& table)
{
    for (const auto& row : table)
        EXPECT_EQ (row.get().getBounds().toString(), (large ? row.large : row.base).toString()) << row.child << (large ? " (large)" : " (base)");
}
} // namespace

// Base rows are checked at 655 x 143 and large rows at 852 x 186, a factor of about 1.3; most
// large numbers follow it, for example the knob side 117 x 1.3 = 152.1, kept as 152, and the first
// knob's x 14 x 1.3 = 18.2, kept as 18.
TEST (MixingComponent, PlacesTheFiveKnobsAndTheirPartsAtBothSizes)
{
    PlainProcessor processor;
    MixingComponent strip (processor);
    // t, r and m are the knobs whose inner parts the table also checks; those parts are placed
    // relative to their knob, so a y of -1 puts the MOVE and side-chain buttons one pixel above
    // the ratio knob's top edge.
    auto& t = *strip.tresholdKnob;
    auto& r = *strip.ratioKnob;
    // The first four knob lefts step 133 pixels at base (14, 147, 280, 413) and 173 at large,
    // while mix starts only 113 (147 large) after release, so release, ending at 413 + 117 = 530,
    // reaches four pixels into mix.
    auto& m = *strip.mixKnob;

    // 655 x 143: the gap between knobs is negative (-10), each knob 117 pixels square.
    const std::vector<Layout> table = {
        { "treshold", [&]() -> juce::Component&
          { return t; },
          { 14, 12, 117, 117 },
          { 18, 16, 152, 152 } },
        { "ratio", [&]() -> juce::Component&
          { return r; },
          { 147, 12, 117, 117 },
          { 191, 16, 152, 152 } },
        { "attack", [&]() -> juce::Component&
          { return *strip.attackKnob; },
          { 280, 12, 117, 117 },
          { 364, 16, 152, 152 } },
        { "release", [&]() -> juce::Component&
          { return *strip.releaseKnob; },
          { 413, 12, 117, 117 },
          { 537, 16, 152, 152 } },
        { "mix", [&]() -> juce::Component&
          { return m; },
          { 526, 12, 117, 117 },
          { 684, 16, 152, 152 } },
        { "force", [&]() -> juce::Component&
          { return *r.forceComponent; },
          { 0, 12, 23, 105 },
          { 0, 16, 30, 136 } },
        { "range editor", [&]() -> juce::Component&
          { return *r.rangeEditor; },
          { 34, 18, 74, 74 },
          { 44, 22, 97, 97 } },
        { "value arc", [&]() -> juce::Component&
          { return *r.pathPaint; },
          { 47, 31, 48, 48 },
          { 62, 40, 61, 61 } },
        { "pointer", [&]() -> juce::Component&
          { return *r.knob; },
          { 55, 39, 32, 32 },
          { 71, 49, 42, 42 } },
        { "value label", [&]() -> juce::Component&
          { return *r.valueLabel; },
          { 50, 104, 39, 14 },
          { 65, 133, 51, 18 } },
        { "MOVE", [&]() -> juce::Component&
          { return *r.autoButton; },
          { 52, -1, 36, 15 },
          { 67, -1, 47, 19 } },
        { "eye", [&]() -> juce::Component&
          { return *r.eyeButton; },
          { 8, 1, 15, 8 },
          { 10, 2, 19, 11 } },
        { "side-chain", [&]() -> juce::Component&
          { return *r.sideChainButton; },
          { 101, -1, 15, 15 },
          { 132, -1, 19, 19 } },
        { "treshold pointer", [&]() -> juce::Component&
          { return *t.knob; },
          { 55, 39, 32, 32 },
          { 71, 49, 42, 42 } },
        { "mix arc", [&]() -> juce::Component&
          { return *m.pathPaint; },
          { 29, 35, 58, 58 },
          { 38, 45, 76, 76 } },
        { "mix pointer", [&]() -> juce::Component&
          { return *m.knob; },
          { 43, 49, 29, 29 },
          { 57, 64, 38, 38 } },
        { "bypass", [&]() -> juce::Component&
          { return *m.bypassButton; },
          { 40, 0, 36, 15 },
          { 52, 0, 47, 19 } },
    };

    // The same strip is checked first at the base size and then resized to the large one, so the
    // large rows also show that a later setSize lays every child out again.
    for (const auto large : { false, true })
    {
        strip.setSize (large ? 852 : 655, large ? 186 : 143);
        expectLayout (large, table);
    }
}

// The input and output sections share the base 99 x 143 and large 129 x 186 sizes and the same
// knob placement, 0, -14, 99, 99 at base, which starts 14 pixels above the section and spans its
// full width.
TEST (GainSections, PlaceTheKnobAndSwitchesAtBothSizes)
{
    PlainProcessor processor;
    InGainComponent in (processor);
    OutGainComponent out (processor);

    // The range-end labels split the knob's width into two halves, 49 wide at x 0 and x 49 at base
    // (64 and 64 at large), on one row; like the arc and pointer their bounds are relative to the
    // knob, not to the section.
    const std::vector<Layout> inTable = {
        { "knob", [&]() -> juce::Component&
          { return *in.knob; },
          { 0, -14, 99, 99 },
          { 0, -18, 129, 129 } },
        { "preamp", [&]() -> juce::Component&
          { return *in.preampButton; },
          { 0, 83, 99, 42 },
          { 0, 108, 129, 55 } },
        { "min label", [&]() -> juce::Component&
          { return in.knob->minLabel; },
          { 0, 77, 49, 9 },
          { 0, 100, 64, 12 } },
        { "max label", [&]() -> juce::Component&
          { return in.knob->maxLabel; },
          { 49, 77, 49, 9 },
          { 64, 100, 64, 12 } },
        { "arc", [&]() -> juce::Component&
          { return *in.knob->pathPaint; },
          { 19, 20, 60, 60 },
          { 25, 26, 78, 78 } },
        { "pointer", [&]() -> juce::Component&
          { return *in.knob->knob; },
          { 33, 34, 31, 31 },
          { 44, 44, 40, 40 } },
    };

    // On the output side the auto make-up button sits about centred, its middle at 24 + 49 / 2 =
    // 48.5 against the section's 49.5, and the limiter switch takes the full width below it at y
    // 97 (126 large).
    const std::vector<Layout> outTable = {
        { "knob", [&]() -> juce::Component&
          { return *out.knob; },
          { 0, -14, 99, 99 },
          { 0, -18, 129, 129 } },
        { "auto make-up", [&]() -> juce::Component&
          { return *out.autoMakeupButton; },
          { 24, 78, 49, 17 },
          { 32, 102, 64, 22 } },
        { "limiter", [&]() -> juce::Component&
          { return *out.limiterButton; },
          { 0, 97, 99, 42 },
          { 0, 126, 129, 55 } },
    };

    // Both sections are resized before either is checked, and each pass runs the two tables
    // against the one size just set.
    for (const auto large : { false, true })
    {
        in.setSize (large ? 129 : 99, large ? 186 : 143);
        out.setSize (large ? 129 : 99, large ? 186 : 143);
        expectLayout (large, inTable);
        expectLayout (large, outTable);
    }
}

// The press is sent as real X input to the knob's pointer, so without a display or xdotool the
// test is skipped rather than failed.
TEST (GainSections, KnobsShowTheirRangeEndsAndResetToZeroDecibels)
{
    if (! XInput::available())
        GTEST_SKIP() << "no X display or xdotool";

    PlainProcessor processor;
    InGainComponent in (processor);
    OutGainComponent out (processor);

    // Holds references so one loop body drives both sections: the section is what the window
    // shows, the knob is the part pressed and read, and gain names the parameter that the press
    // must reset.
    struct Case
    {
        const char* what;
        juce::Component& section;
        CaptionedScrollCnob& knob;
        ParameterID gain;
    };

    for (const auto& c : { Case { "input", in, *in.knob, InputGain }, Case { "output", out, *out.knob, OutputGain } })
    {
        SCOPED_TRACE (c.what);
        // Each pass gets its own window and X input, torn down at the end of the pass before the
        // next section is shown.
        TestWindow window (c.section, 99, 143, { 40, 400 });
        XInput x (window);

        // Both knobs span -24 to 24 dB, shown only by the two end labels: the value label stays
        // hidden and no caption is drawn.
        EXPECT_EQ (c.knob.minLabel.getText(), "-24 dB");
        EXPECT_EQ (c.knob.maxLabel.getText(), "24 dB");
        EXPECT_TRUE (c.knob.minLabel.isVisible() && c.knob.maxLabel.isVisible());
        EXPECT_FALSE (c.knob.valueLabel->isVisible());
        EXPECT_FALSE (c.knob.showCaption);

        // Starts from -12 dB so that a reset is visible; in the -24 to 24 dB range 0 dB lies at (0
        // + 24) / 48 = 0.5 of the normalised value, which is what the wait below looks for.
        setPlainValue (processor, c.gain, -12.0f);
        x.click (x.centreOf (*c.knob.knob), 1, 2);
        // X events reach the component only through the message loop, so the test waits for the
        // normalised value instead of reading it straight after the click.
        ASSERT_TRUE (pumpUntil ([&]
                                { return parameter (processor, c.gain).getValue() == 0.5f; }));
        EXPECT_EQ (plainValue (processor, c.gain), 0.0f);
    }
}

TEST (OutGainComponent, AutoMakeupButtonTogglesItsSwitchAndFollowsIt)
{
    PlainProcessor processor;
    OutGainComponent out (processor);
    // The click goes through the window's peer, so it takes the same path as a user press while
    // the host recorder watches the gesture calls.
    TestWindow window (out, 99, 143, { 40, 400 });
    PeerInput input (window);
    HostRecorder host (processor);
    auto& button = *out.autoMakeupButton;

    input.click (input.centreOf (button));
    // One click turns the switch from off to 1, inside exactly one begin-gesture, with no change
    // reported outside a gesture.
    EXPECT_EQ (parameter (processor, AutoMakeup).getValue(), 1.0f);
    EXPECT_TRUE (button.isOn);
    EXPECT_EQ (host.get (parameter (processor, AutoMakeup)).gestureBegins, 1);
    EXPECT_FALSE (host.get (parameter (processor, AutoMakeup)).changedOutsideGesture);

    // A preset that switches auto make-up off turns the picture with it.
    automate (processor, AutoMakeup, 0.0f);
    // The button follows the parameter, not only its own clicks: after an automated 0 it shows
    // off, and the next click turns it on again from that state.
    EXPECT_FALSE (button.isOn);
    input.click (input.centreOf (button));
    EXPECT_EQ (parameter (processor, AutoMakeup).getValue(), 1.0f);
    EXPECT_TRUE (button.isOn);

    // The switch below is the limiter's.
    input.click (input.centreOf (*out.limiterButton->clickComponent));
    // The limiter is pressed through its inner click component, and the check is only that the
    // limiter parameter switches on.
    EXPECT_EQ (parameter (processor, Limiter).getValue(), 1.0f);
}

TEST (ParameterDrawer, SizeKeepsExistingRangesAndResetsAnIndexPastTheEnd)
{
    // The drawer starts with 420 ranges and hidden; range 10 is set to -3..2 and the write index
    // put at 400 before the sizes below are applied in order, so each case starts where the
    // previous one left off.
    ParameterDrawer drawer;
    EXPECT_EQ (drawer.ranges.size(), 420);
    EXPECT_FALSE (drawer.isShowing());

    drawer.ranges.set (10, { -3.0f, 2.0f });
    drawer.writeIndex = 400;

    struct Case
    {
        int size, expectedSize, expectedIndex;
    };

    // Growing to 1024 keeps index 400; shrinking to 325 leaves 400 past the last entry, so it
    // drops to 0 and stays 0 for 11; a negative size ends as an empty array, and range 10 survives
    // every case whose size exceeds 10.
    for (const auto& c : { Case { 1024, 1024, 400 }, Case { 325, 325, 0 }, Case { 11, 11, 0 }, Case { -5, 0, 0 } })
    {
        SCOPED_TRACE (c.size);
        drawer.setSize (c.size);
        EXPECT_EQ (drawer.ranges.size(), c.expectedSize);
        EXPECT_EQ (drawer.writeIndex.load(), c.expectedIndex);

        if (c.expectedSize > 10)
        {
            EXPECT_EQ (drawer.ranges[10], juce::Range<float> (-3.0f, 2.0f));
        }
    }

    // After the size 0 case the stored range is gone, so growing back to 20 fills the new entries
    // with empty 0..0 ranges.
    drawer.setSize (20);
    EXPECT_EQ (drawer.ranges[19], juce::Range<float>());
}
