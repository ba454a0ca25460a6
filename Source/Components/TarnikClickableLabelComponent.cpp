/*
 * Shows a parameter's plain value as rounded whole-number text between a prefix and a suffix, and
 * turns text typed into the label into a new value. A press opens the label's editor, and
 * styleEditor restyles it. When the label reports a change, applyTypedText parses the text with
 * typedNumber, clamps and snaps it to the parameter's range and writes it as one gesture. It then
 * always puts back the displayed text. parameterClickOnSet pins a fixed text that hides value
 * updates until releaseHeldText.
 */
#include "TarnikClickableLabelComponent.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace
{
bool isBlank (juce::juce_wchar c) { return c == ' ' || c == '\t'; }

bool isDigit (char c) { return c >= '0' && c <= '9'; }

// Exactly a decimal number: optional sign, digits with an optional point, optional exponent.
bool isDecimalNumber (const std::string& s)
{
    // Walks s with an index i shared by the digits helper, which returns how many digits it used.
    // "-1.5e3", ".5" and "5." pass. ".", "1e" and "1.5 " (trailing blank) fail.
    size_t i = 0;
    const auto digits = [&]
    {
        const auto start = i;

        while (i < s.size() && isDigit (s[i]))
            ++i;

        return i - start;
    };

    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;

    auto mantissaDigits = digits();

    if (i < s.size() && s[i] == '.')
    {
        ++i;
        mantissaDigits += digits();
    }

    // At least one digit is needed on either side of the point.
    if (mantissaDigits == 0)
        return false;

    if (i < s.size() && (s[i] == 'e' || s[i] == 'E'))
    {
        ++i;

        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;

        if (digits() == 0)
            return false;
    }

    return i == s.size();
}

// The number a person typed: a decimal number with optional blanks around it, optionally led
// by the label's own prefix ("1:4") and followed by a blank and the parameter's unit ("-6 dB").
// Nothing for anything else, and nothing for numbers beyond a float's range.
std::optional<double> typedNumber (const juce::String& typed, const juce::String& prefix, const juce::String& unit)
{
    // Example with unit "dB": " -6 dB " is trimmed to "-6 dB", and the blank before the unit
    // (matched in any case) lets it drop, leaving "-6". "-6dB" keeps its unit and fails the number
    // check.
    auto text = typed.trim();

    if (prefix.isNotEmpty() && text.startsWith (prefix))
        text = text.substring (prefix.length()).trimStart();

    // A length above the unit's length ensures there is a character before the unit to test for a
    // blank.
    if (unit.isNotEmpty() && text.length() > unit.length() && text.endsWithIgnoreCase (unit)
        && isBlank (text[text.length() - unit.length() - 1]))
        text = text.dropLastCharacters (unit.length()).trimEnd();

    // Non-ASCII characters cannot pass isDecimalNumber, so such input is rejected.
    auto ascii = text.toStdString();

    if (! isDecimalNumber (ascii))
        return std::nullopt;

    // ascii cannot be empty here, because isDecimalNumber demands at least one digit.
    if (ascii.front() == '+')
        ascii.erase (0, 1); // from_chars takes no plus sign

    double value = 0.0;
    const auto [end, error] = std::from_chars (ascii.data(), ascii.data() + ascii.size(), value);

    // Rejects values that from_chars reports as out of range, and finite values beyond float's
    // maximum, so the later cast to float cannot overflow.
    if (error != std::errc() || end != ascii.data() + ascii.size() || ! std::isfinite (value)
        || std::abs (value) > (double) std::numeric_limits<float>::max())
        return std::nullopt;

    return value;
}
} // namespace

// Each parameter change rewrites the text unless a held text is being shown. sendInitialUpdate
// runs last, after the label's style and listeners are set up.
TarnikClickableLabelComponent::TarnikClickableLabelComponent (juce::RangedAudioParameter* p)
    : parameter (p)
    , attachment (*this, *p, [this] (float value)
                  {
                      if (! textHeld)
                          setLabelValueText (value); })
{
    // The label opens no editor on its own clicks. Its mouse events are passed to this component,
    // whose mouseDown opens the editor only while enabled.
    label.setEditable (false, false, false);
    label.setJustificationType (juce::Justification::centred);
    // The label is barely wider than its longest texts: no side margins to squeeze them into.
    label.setBorderSize (juce::BorderSize<int> (1));
    label.setColour (juce::Label::textColourId, textColour);
    label.addListener (this);
    label.addMouseListener (this, false);
    // styleEditor runs every time the editor appears.
    label.onEditorShow = [this]
    { styleEditor(); };
    addAndMakeVisible (label);

    attachment.sendInitialUpdate();
}

// Detaches from the label first, then closes any open editor and discards its text, so no typed
// value is applied during destruction.
TarnikClickableLabelComponent::~TarnikClickableLabelComponent()
{
    label.removeListener (this);
    label.removeMouseListener (this);
    label.hideEditor (true);
}

void TarnikClickableLabelComponent::setLabelValueText (float plainValue)
{
    if (! std::isfinite (plainValue))
        return;

    // Clamping to plus or minus 1e12 keeps the cast to int64 in range. std::round rounds halves
    // away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
    const auto rounded = (juce::int64) std::round (juce::jlimit (-1.0e12, 1.0e12, (double) plainValue));
    label.setText (prefix + juce::String (rounded) + suffix, juce::dontSendNotification);
}

// Later value changes leave a pinned text alone, and showCurrentText puts it back after an edit
// until releaseHeldText.
void TarnikClickableLabelComponent::parameterClickOnSet (const juce::String& text)
{
    textHeld = true;
    heldText = text;
    label.setText (text, juce::dontSendNotification);
}

void TarnikClickableLabelComponent::releaseHeldText()
{
    textHeld = false;
    setLabelValueText (currentPlainValue());
}

void TarnikClickableLabelComponent::refreshText() { showCurrentText(); }

float TarnikClickableLabelComponent::currentPlainValue() const
{
    return parameter->getNormalisableRange().convertFrom0to1 (parameter->getValue());
}

void TarnikClickableLabelComponent::showCurrentText()
{
    if (textHeld)
        label.setText (heldText, juce::dontSendNotification);
    else
        setLabelValueText (currentPlainValue());
}

void TarnikClickableLabelComponent::labelTextChanged (juce::Label*)
{
    applyTypedText (label.getText());
}

// Example: for a range of 0 to 100, typing "150" clamps to 100, snaps to a legal value and
// converts to normalised 1. When that equals the current value nothing is written and no gesture
// opens. Text that does not parse changes nothing.
void TarnikClickableLabelComponent::applyTypedText (const juce::String& text)
{
    if (const auto typed = typedNumber (text, prefix, parameter->getLabel()))
    {
        const auto& range = parameter->getNormalisableRange();
        const auto clamped = juce::jlimit ((double) range.start, (double) range.end, *typed);
        // Clamped again after conversion, so the parameter never gets a value outside 0 to 1.
        const auto normalised = juce::jlimit (0.0f, 1.0f, range.convertTo0to1 (range.snapToLegalValue ((float) clamped)));

        if (normalised != parameter->getValue())
        {
            attachment.beginGesture();
            parameter->setValueNotifyingHost (normalised);
            attachment.endGesture();
        }
    }

    // The typed text never stays: the label shows what the parameter holds now.
    showCurrentText();
}

// Each time the editor opens, its box and outlines become transparent and its text takes the
// active colour. It also gets the label's font height (0.6 of the component's height) and the
// whole component's bounds, so editing appears in the label's place.
void TarnikClickableLabelComponent::styleEditor()
{
    auto* editor = label.getCurrentTextEditor();

    if (editor == nullptr)
        return;

    editor->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    editor->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    editor->setColour (juce::TextEditor::highlightColourId, activeColour);
    editor->setColour (juce::TextEditor::highlightedTextColourId, activeColour.darker (0.5f));
    editor->setColour (juce::TextEditor::textColourId, activeColour);
    editor->setColour (juce::CaretComponent::caretColourId, activeColour.brighter (0.4f));
    editor->setJustification (juce::Justification::centred);
    // Halves the editor's left indent, leaving more of the narrow width for text.
    editor->setIndents (juce::roundToInt ((float) editor->getLeftIndent() * 0.5f), 0);
    editor->setBorder (juce::BorderSize<int> (0));
    editor->applyFontToAllText (TarnikFonts::MONTSERRAT.withHeight ((float) getHeight() * 0.6f));
    editor->applyColourToAllText (activeColour);
    editor->setBounds (getLocalBounds());
}

void TarnikClickableLabelComponent::paint (juce::Graphics& g)
{
    if (background != nullptr)
        background->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::fillDestination, 1.0f);
}

void TarnikClickableLabelComponent::resized()
{
    label.setFont (TarnikFonts::MONTSERRAT.withHeight ((float) getHeight() * 0.6f));
    label.setBounds (getLocalBounds());
}

void TarnikClickableLabelComponent::mouseDown (const juce::MouseEvent&)
{
    // A disabled component ignores the press, so no editor opens and nothing can be typed.
    if (isEnabled())
        label.showEditor();
}
