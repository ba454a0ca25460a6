/*
 * Holds the editor's two sizes and works out where the editor's sections fall at each of them. It
 * keeps the list that sheets add themselves to, and renders components either alone or inside a
 * parent that draws the editor background behind them.
 */
#include "Screens.h"

namespace screens
{
const std::vector<EditorSize>& editorSizes()
{
    // The large size is the base size times 1.3, truncated, so 558 becomes 725.
    static const std::vector<EditorSize> sizes { { "base", 960, 558 }, { "large", (int) (960 * 1.3f), (int) (558 * 1.3f) } };
    return sizes;
}

EditorGeometry::EditorGeometry (const EditorSize& size)
{
    const auto W = (float) size.width, H = (float) size.height;
    // At base, the header is 558 x 0.1616 = 90.17 high and the content is 960 x 0.6829 = 655.58
    // wide with margins of 152.2. Truncation gives 90, 655 and 152.
    const auto hh = H * 0.1616f;
    const auto cw = W * 0.6829f;
    const auto m = (W - cw) * 0.5f;
    const auto th = (float) (H * 0.5425 * 0.9693);
    const auto bh = H * 0.266f * 0.9693f;
    // Centres the mixing strip in the height left below the display.
    const auto y2 = (H - (hh + th) - bh) * 0.5f + (hh + th);
    const auto sw = W * 0.104f;
    // lx and rx centre the side columns in the left and right margins.
    const auto lx = (m - sw) * 0.5f;
    const auto rx = (W - (m + cw) - sw) * 0.5f + (m + cw);
    const auto box = [] (float x, float y, float w, float h)
    { return juce::Rectangle<int> ((int) x, (int) y, (int) w, (int) h); };

    header = box (0, 0, W, hh);
    display = box (m, hh, cw, th);
    mixing = box (m, y2, cw, bh);
    inColumn = box (lx, hh, sw, th);
    outColumn = box (rx, hh, sw, th);
    inCorner = box (lx, y2, sw, bh);
    outCorner = box (rx, y2, sw, bh);
    mainKnob = (int) (0.8193f * (float) mixing.getHeight());
}

//==============================================================================
namespace
{
    // A function-local static exists before its first use, so registrations made by static objects
    // in other source files work whatever order those files are initialised in.
    std::vector<Sheet>& sheets()
    {
        static std::vector<Sheet> list;
        return list;
    }
} // namespace

SheetRegistration::SheetRegistration (juce::String name, juce::String title, SheetBuilder build)
{
    sheets().push_back ({ std::move (name), std::move (title), std::move (build) });
}

const std::vector<Sheet>& registeredSheets() { return sheets(); }

//==============================================================================
namespace
{
    struct Backdrop : juce::Component
    {
        explicit Backdrop (juce::Drawable* d)
            : drawable (d)
        {
        }

        void paint (juce::Graphics& g) override
        {
            if (drawable != nullptr)
                drawable->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
        }

        juce::Drawable* drawable;
    };
} // namespace

juce::Image renderInPlace (juce::Component& component, juce::Rectangle<int> bounds, juce::Point<int> parentSize, juce::Drawable* backdrop)
{
    // The component must have no parent, because it is added to a temporary parent and then taken
    // out again.
    jassert (component.getParentComponent() == nullptr);
    Backdrop parent (backdrop);
    parent.setSize (parentSize.x, parentSize.y);
    parent.addAndMakeVisible (component);
    component.setBounds (bounds);
    // The snapshot covers only `bounds` within the parent, with children included, so the backdrop
    // shows through the transparent parts of the component.
    auto image = parent.createComponentSnapshot (bounds, true);
    // The component is removed before the local parent is destroyed. It is left without a parent,
    // so it can be rendered again or destroyed by the caller.
    parent.removeChildComponent (&component);
    return image;
}

// Draws no backdrop; transparent parts stay transparent.
juce::Image render (juce::Component& component) { return component.createComponentSnapshot (component.getLocalBounds(), true); }
} // namespace screens
