#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The editor's shared artwork, fonts and palette. Built once while the plug-in binary
// loads, before any processor or editor exists, and released when it unloads; every
// editor instance (and the processor's display) draws from these same objects.
// Components keep raw pointers or copies and never own or modify them.

namespace TarnikPics
{
extern const std::unique_ptr<juce::Drawable> MAIN_BACKGROUND;
extern const std::unique_ptr<juce::Drawable> TARNIK_LOGO_PIC;
extern const std::unique_ptr<juce::Drawable> PLUGIN_LOGO_PIC;
extern const std::unique_ptr<juce::Drawable> LOGO_PIC;
extern const std::unique_ptr<juce::Drawable> SIZE_CHANGER_CLICK_ON_PIC;
extern const std::unique_ptr<juce::Drawable> SIZE_CHANGER_CLICK_OFF_PIC;
extern const std::unique_ptr<juce::Drawable> MIX_BACKGROUND;
extern const std::unique_ptr<juce::Drawable> PARAM_KNOB_PIC;
extern const std::unique_ptr<juce::Drawable> DB_KNOB_BASE;
extern const std::unique_ptr<juce::Drawable> AUTO_MIX_ON_PIC;
extern const std::unique_ptr<juce::Drawable> AUTO_MIX_OFF_PIC;
extern const std::unique_ptr<juce::Drawable> EYE_ON_PIC;
extern const std::unique_ptr<juce::Drawable> EYE_OFF_PIC;
extern const std::unique_ptr<juce::Drawable> SIDECHAIN_CLOCK_ON;
extern const std::unique_ptr<juce::Drawable> SIDECHAIN_CLOCK_OFF;
extern const std::unique_ptr<juce::Drawable> BYPASS_BUTTON_CLICK_OFF;
extern const std::unique_ptr<juce::Drawable> BYPASS_BUTTON_CLICK_ON;
extern const std::unique_ptr<juce::Drawable> FORCE_SLIDER_BG;
extern const std::unique_ptr<juce::Drawable> CORNER_COMPONENT_BG;
extern const std::unique_ptr<juce::Drawable> AUTOMAKEUP_ON;
extern const std::unique_ptr<juce::Drawable> AUTOMAKEUP_OFF;
extern const std::unique_ptr<juce::Drawable> SWAP_BUTTON_BG;
extern const std::unique_ptr<juce::Drawable> SWAP_BUTTON;
extern const std::unique_ptr<juce::Drawable> GAIN_BACKGROUND;
extern const std::unique_ptr<juce::Drawable> SLIDER_RAIL_PIC;
extern const std::unique_ptr<juce::Drawable> WAVE_VISUALIZER_BG;
extern const std::unique_ptr<juce::Drawable> SAVE_OPEN_BUTTON_CLICK_OFF;
extern const std::unique_ptr<juce::Drawable> SAVE_OPEN_BUTTON_CLICK_ON;
extern const std::unique_ptr<juce::Drawable> LEFT_ARROW_CLICK_OFF;
extern const std::unique_ptr<juce::Drawable> LEFT_ARROW_CLICK_ON;
extern const std::unique_ptr<juce::Drawable> RIGHT_ARROW_CLICK_OFF;
extern const std::unique_ptr<juce::Drawable> RIGHT_ARROW_CLICK_ON;
extern const std::unique_ptr<juce::Drawable> USER_PRESET_TEXT_PIC;
extern const std::unique_ptr<juce::Drawable> POPWIN_BACKGROUND;
extern const std::unique_ptr<juce::Drawable> POPWIN_BUTTON_ON;
extern const std::unique_ptr<juce::Drawable> POPWIN_BUTTON_OFF;
} // namespace TarnikPics

namespace TarnikFonts
{
// Droid Sans Bold, despite the name: the face of nearly every caption and value.
extern const juce::Font MONTSERRAT;
// Montserrat SemiBold: preset load/save buttons, the side-chain caption, pop-ups.
extern const juce::Font TEXT_SOMETYPE;
} // namespace TarnikFonts

namespace TarnikColours
{
extern const juce::Colour AUDIO_VIEWER_GB_COLOUR;
extern const juce::Colour AUDIO_VIEWER_FILL_COLOUR;
extern const juce::Colour ACTIVE_COLOUR;
extern const juce::Colour IN_ACTIVE_COLOUR;
extern const juce::Colour LABEL_COLOUR;
extern const juce::Colour FORCE_LABEL_COLOUR;
extern const juce::Colour TRESHOLD_MAIN_COLOUR;
extern const juce::Colour RATIO_MAIN_COLOUR;
extern const juce::Colour ATTACK_MAIN_COLOUR;
extern const juce::Colour RELEASE_MAIN_COLOUR;
extern const juce::Colour MIX_FRAME_COLOUR;
extern const juce::Colour LED_BORDER_COLOUR;
extern const juce::Colour LED_TOP_COLOUR;
extern const juce::Colour LED_MIDDLE_COLOUR;
extern const juce::Colour LED_BOTTOM_COLOUR;
} // namespace TarnikColours
