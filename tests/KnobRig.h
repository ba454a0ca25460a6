#pragma once

// The knob tests' fixture: the real mixing strip of a processor in a plain state, in a window.

#include "EditorTestKit.h"
#include "TestHelpers.h"
#include "TarnikPresetDirectory.h"

#include "ForceComponent.h"
#include "MixKnob.h"
#include "MixingComponent.h"
#include "OutGainComponent.h"
#include "RoundedPathValueSetter.h"
#include "ScrollKnobWithAutoComponent.h"
#include "SideChainComponent.h"
#include "TarnikClickableLabelComponent.h"
#include "TarnikSimpleHorizontalSlider.h"
#include "TarnikToggleButton.h"

namespace knobrig
{
using namespace editorkit;
using namespace tarnikParameter;

// A processor with every auto mode, side-chain and switch off, before any editor part sees it.
struct PlainProcessor : TarnikCompressorAudioProcessor
{
    PlainProcessor() { testhelpers::setNeutral (*this); }
};

// Editor sizes 960 x 558 and 1248 x 725 give the strip these sizes.
inline juce::Rectangle<int> stripBounds (bool large)
{
    return large ? juce::Rectangle<int> (40, 400, 852, 186) : juce::Rectangle<int> (40, 400, 655, 143);
}

struct StripRig
{
    explicit StripRig (bool large = false)
        : window (strip, stripBounds (large).getWidth(), stripBounds (large).getHeight(), stripBounds (large).getPosition())
    {
    }

    juce::String labelText (CaptionedScrollCnob& knob) const { return knob.valueLabel->label.getText(); }

    PlainProcessor processor;
    MixingComponent strip { processor };
    TestWindow window;
};

// Turns an X drag into plain steps: press at `from`, move through each offset, release at the last.
inline void dragThrough (XInput& x, juce::Point<int> from, std::initializer_list<juce::Point<int>> offsets, int button = 1)
{
    x.press (from, button);
    juce::Point<int> last;

    for (auto offset : offsets)
        x.move (from + (last = offset));

    x.release (from + last, button);
}
} // namespace knobrig
