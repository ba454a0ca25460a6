#pragma once

// Shared by the editor tests: a processor to edit, components in real windows on the X display
// (Xvfb under ctest), mouse and keyboard input either through the window's peer (JUCE's own
// hit-testing, listeners and click counting, no X round trip) or as real X events from xdotool,
// a recorder of what a host sees, and pixels read back from snapshots.

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include <stdlib.h>

#include "BareXServer.h"
#include "MessageLoop.h"

// Tests that host the built binaries have no access to the processor's sources.
#if __has_include("PluginProcessor.h")
#include "PluginProcessor.h"
#define EDITORKIT_HAS_PROCESSOR 1
#else
#define EDITORKIT_HAS_PROCESSOR 0
#endif

namespace editorkit
{
//==============================================================================
// Message loop

// Dispatches every pending message, timer and X event for at least `milliseconds`.
inline void pump (int milliseconds = 0)
{
    messageloop::run (milliseconds);
}

// Pumps until `condition` holds; false when it still fails after `timeoutMs`. Generous, because
// under the sanitizers with tests running in parallel a real X event can take seconds to arrive;
// a condition that holds returns at once.
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 10000)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() >= end)
            return false;

        pump (2);
    }

    return true;
}

//==============================================================================
// The processor under edit

#if EDITORKIT_HAS_PROCESSOR

inline juce::RangedAudioParameter& parameter (TarnikCompressorAudioProcessor& p, tarnikParameter::ParameterID id)
{
    return *p.parameters[(size_t) id];
}

inline float plainValue (TarnikCompressorAudioProcessor& p, tarnikParameter::ParameterID id)
{
    auto& param = parameter (p, id);
    return param.convertFrom0to1 (param.getValue());
}

// The index hosts see for the parameter (the order they were added in, not the table's).
inline int hostIndex (TarnikCompressorAudioProcessor& p, tarnikParameter::ParameterID id)
{
    return parameter (p, id).getParameterIndex();
}

inline void setPlainValue (TarnikCompressorAudioProcessor& p, tarnikParameter::ParameterID id, float plain)
{
    auto& param = parameter (p, id);
    param.setValueNotifyingHost (param.convertTo0to1 (plain));
}

// Sets a parameter the way host automation does and lets the attachments deliver it.
inline void automate (TarnikCompressorAudioProcessor& p, tarnikParameter::ParameterID id, float plain)
{
    setPlainValue (p, id, plain);
    pump (5);
}

#endif

// What a host sees of the processor: value changes and change gestures per parameter index.
// These are the processor's own indices, in the order the host sees (Treshold, Attack, Release,
// Ratio, ...), which is not the order of tarnikParameter::ParameterID: look records up by the
// parameter itself.
class HostRecorder : private juce::AudioProcessorListener
{
public:
    explicit HostRecorder (juce::AudioProcessor& p)
        : processor (p)
    {
        processor.addListener (this);
    }
    ~HostRecorder() override { processor.removeListener (this); }

    struct Record
    {
        int changes = 0;
        int gestureBegins = 0;
        int gestureEnds = 0;
        float lastValue = -1.0f;
        bool changedOutsideGesture = false;
    };

    Record get (int index) const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        const auto it = records.find (index);
        return it != records.end() ? it->second : Record {};
    }

    int openGestures (int index) const
    {
        const auto r = get (index);
        return r.gestureBegins - r.gestureEnds;
    }

    Record get (const juce::AudioProcessorParameter& p) const { return get (p.getParameterIndex()); }
    int openGestures (const juce::AudioProcessorParameter& p) const { return openGestures (p.getParameterIndex()); }

    void clear()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        records.clear();
        open.clear();
    }

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        auto& r = records[index];
        ++r.changes;
        r.lastValue = value;
        r.changedOutsideGesture = r.changedOutsideGesture || open[index] == 0;
    }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        ++records[index].gestureBegins;
        ++open[index];
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        ++records[index].gestureEnds;
        --open[index];
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    mutable std::mutex mutex;
    std::map<int, Record> records;
    std::map<int, int> open;
};

//==============================================================================
// Windows

// Puts a component on the desktop as a borderless top-level window and waits until it shows.
class TestWindow
{
public:
    TestWindow (juce::Component& c, int width, int height, juce::Point<int> position = { 40, 40 })
        : content (c)
    {
        content.setBounds (position.x, position.y, width, height);
        content.addToDesktop (0);
        content.setVisible (true);
        content.toFront (true);
        pumpUntil ([this]
                   { return content.isShowing() && content.getPeer() != nullptr; });
        pump (50);
    }

    ~TestWindow()
    {
        if (content.isOnDesktop())
            content.removeFromDesktop();

        pump (10);
    }

    juce::ComponentPeer& peer() const
    {
        auto* p = content.getPeer();
        jassert (p != nullptr);
        return *p;
    }

    // The X window id, for xdotool.
    juce::String xWindow() const { return juce::String ((juce::uint64) (juce::pointer_sized_uint) peer().getNativeHandle()); }

    juce::Component& content;

    JUCE_DECLARE_NON_COPYABLE (TestWindow)
};

//==============================================================================
// Input through the peer: the same route X events take inside JUCE, so hit-testing, mouse
// listeners, double-click counting and keyboard focus all apply. Positions are relative to the
// component that was put in the window (its top-left is the peer's origin).
class PeerInput
{
public:
    explicit PeerInput (TestWindow& w)
        : window (w)
    {
    }

    // Position of `point` in `target`'s coordinates, relative to the window's content.
    juce::Point<float> at (juce::Component& target, juce::Point<float> point) const
    {
        return window.content.getLocalPoint (&target, point);
    }

    juce::Point<float> centreOf (juce::Component& target) const
    {
        return at (target, target.getLocalBounds().toFloat().getCentre());
    }

    void move (juce::Point<float> p) { send (p, {}); }

    void press (juce::Point<float> p, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        held = button;
        send (p, button);
    }

    void drag (juce::Point<float> p) { send (p, held); }

    void release (juce::Point<float> p)
    {
        held = {};
        send (p, {});
    }

    // Presses and releases in place; the second of two clicks in quick succession is a double-click.
    void click (juce::Point<float> p, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        press (p, button);
        release (p);
    }

    void doubleClick (juce::Point<float> p)
    {
        click (p);
        click (p);
    }

    // A vertical drag in steps of one pixel (positive dy moves down), pressed and released.
    void dragBy (juce::Point<float> from, float dy, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        press (from, button);
        const auto steps = (int) std::abs (dy);

        for (int i = 1; i <= steps; ++i)
            drag (from + juce::Point<float> (0.0f, dy > 0 ? (float) i : (float) -i));

        release (from + juce::Point<float> (0.0f, dy));
    }

    // Press at `from`, move in one-pixel steps along the line to `to`, release there.
    void dragLine (juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        press (from, button);
        const auto steps = (int) std::ceil (juce::jmax (std::abs (to.x - from.x), std::abs (to.y - from.y)));

        for (int i = 1; i <= steps; ++i)
            drag (from + (to - from) * ((float) i / (float) steps));

        release (to);
    }

    void wheel (juce::Point<float> p, float deltaY, juce::ModifierKeys mods = {})
    {
        juce::ModifierKeys::currentModifiers = mods;
        juce::MouseWheelDetails wheel { 0.0f, deltaY, false, false, false };
        window.peer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, p, nextTime(), wheel);
        pump();
    }

    // Key presses go to the component that has keyboard focus.
    void key (const juce::KeyPress& k)
    {
        window.peer().handleKeyPress (k);
        pump();
    }

    void type (const juce::String& text)
    {
        for (auto c : text)
            key (juce::KeyPress ((int) c, juce::ModifierKeys(), c));
    }

    void returnKey() { key (juce::KeyPress (juce::KeyPress::returnKey)); }
    void escapeKey() { key (juce::KeyPress (juce::KeyPress::escapeKey)); }

private:
    void send (juce::Point<float> p, juce::ModifierKeys mods)
    {
        juce::ModifierKeys::currentModifiers = mods;
        window.peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods,
                                        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                        nextTime());
        pump();
    }

    juce::int64 nextTime()
    {
        // Each event a few milliseconds after the last, so two clicks count as a double-click.
        time = juce::jmax (time + 5, juce::Time::currentTimeMillis());
        return time;
    }

    TestWindow& window;
    juce::ModifierKeys held;
    juce::int64 time = 0;
};

//==============================================================================
// Real X input from xdotool (where the point is X itself: hit-testing of the real window,
// focus, typing). Positions are relative to the window.
class XInput
{
public:
    explicit XInput (TestWindow& w)
        : windowId (w.xWindow())
        , content (&w.content)
    {
    }

    // Any X window, such as one of another process (positions only, no components).
    explicit XInput (juce::uint64 xWindow)
        : windowId (juce::String (xWindow))
    {
    }

    // Window position of `point` in `target`'s coordinates, and of its centre.
    juce::Point<int> at (juce::Component& target, juce::Point<float> point) const
    {
        jassert (content != nullptr);
        return content->getLocalPoint (&target, point).roundToInt();
    }

    juce::Point<int> centreOf (juce::Component& target) const
    {
        return at (target, target.getLocalBounds().toFloat().getCentre());
    }

    static bool available()
    {
        return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty()
               && juce::File ("/usr/bin/xdotool").existsAsFile();
    }

    void move (juce::Point<int> p) { run ({ "mousemove", "--window", windowId, juce::String (p.x), juce::String (p.y) }); }

    void press (juce::Point<int> p, int button = 1)
    {
        move (p);
        run ({ "mousedown", juce::String (button) });
    }

    void release (juce::Point<int> p, int button = 1)
    {
        move (p);
        run ({ "mouseup", juce::String (button) });
    }

    void click (juce::Point<int> p, int button = 1, int repeat = 1)
    {
        move (p);
        run ({ "click", "--repeat", juce::String (repeat), "--delay", "40", juce::String (button) });
    }

    // Press, move in one-pixel steps to `to`, release.
    void drag (juce::Point<int> from, juce::Point<int> to, int button = 1)
    {
        press (from, button);
        const auto steps = juce::jmax (std::abs (to.x - from.x), std::abs (to.y - from.y));

        for (int i = 1; i <= steps; ++i)
            move (from + (to - from) * i / steps);

        release (to, button);
    }

    // Wheel clicks: positive is up (X button 4), negative down (button 5).
    void wheel (juce::Point<int> p, int clicks)
    {
        move (p);
        run ({ "click", "--repeat", juce::String (std::abs (clicks)), "--delay", "20", clicks > 0 ? "4" : "5" });
    }

    void focus() { run ({ "windowfocus", "--sync", windowId }); }
    void type (const juce::String& text) { run ({ "type", "--delay", "20", "--", text }); }
    void key (const juce::String& keyName) { run ({ "key", keyName }); }

    // Holds a key (a modifier, say) until keyUp.
    void keyDown (const juce::String& keyName) { run ({ "keydown", keyName }); }
    void keyUp (const juce::String& keyName) { run ({ "keyup", keyName }); }

private:
    void run (const juce::StringArray& args)
    {
        juce::StringArray command { "xdotool" };
        command.addArray (args);

        juce::ChildProcess process;
        ASSERT_TRUE (process.start (command)) << command.joinIntoString (" ").toStdString();

        // Keep JUCE's X connection served while xdotool talks to the server.
        pumpUntil ([&process]
                   { return ! process.isRunning(); },
                   5000);
        EXPECT_EQ (process.getExitCode(), 0u) << command.joinIntoString (" ").toStdString();
        pump (20);
    }

    juce::String windowId;
    juce::Component* content = nullptr;
};

//==============================================================================
// File dialogs: JUCE's Linux file chooser runs zenity (or kdialog) as a child process. The stub
// zenity in tests/stubs, put first on PATH, answers with whatever the test asks for and records
// each call. Create one before anything builds a juce::FileChooser: JUCE checks for zenity once.
class DialogStub
{
public:
    struct Call
    {
        juce::String workingDirectory;
        juce::StringArray arguments;

        bool has (const juce::String& argument) const { return arguments.contains (argument); }
    };

    explicit DialogStub (const juce::File& stubFolder = juce::File (VELDRIN_TEST_STUBS))
        : folder (juce::File::createTempFile ("veldrin-dialogs"))
    {
        folder.createDirectory();
        const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin");

        if (! path.startsWith (stubFolder.getFullPathName() + ":"))
            setenv ("PATH", (stubFolder.getFullPathName() + ":" + path).toRawUTF8(), 1);

        setenv ("VELDRIN_DIALOG_DIR", folder.getFullPathName().toRawUTF8(), 1);
        cancel();
    }

    ~DialogStub()
    {
        release();
        folder.deleteRecursively();
    }

    // The path the next dialogs answer with.
    void answer (const juce::File& file) { folder.getChildFile ("answer").replaceWithText (file.getFullPathName()); }
    void cancel() { folder.getChildFile ("answer").deleteFile(); }

    // Keeps dialogs open until release().
    void hold() { folder.getChildFile ("hold").create(); }
    void release() { folder.getChildFile ("hold").deleteFile(); }

    juce::Array<Call> calls() const
    {
        juce::Array<Call> result;
        Call current;

        for (const auto& line : juce::StringArray::fromLines (folder.getChildFile ("calls").loadFileAsString()))
        {
            if (line.startsWith ("cwd="))
                current.workingDirectory = line.substring (4);
            else if (line.startsWith ("arg="))
                current.arguments.add (line.substring (4));
            else if (line == "end")
                result.add (std::exchange (current, {}));
        }

        return result;
    }

    int numCalls() const { return calls().size(); }

    const juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (DialogStub)
};

//==============================================================================
// Pixels

inline juce::Image snapshot (juce::Component& c, float scale = 1.0f)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, scale);
}

inline bool savePng (const juce::Image& image, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}

// Number of pixels whose channels differ by more than `tolerance` (images of different sizes
// differ everywhere).
inline int countDifferentPixels (const juce::Image& a, const juce::Image& b, int tolerance = 0)
{
    if (a.getBounds() != b.getBounds())
        return a.getWidth() * a.getHeight() + b.getWidth() * b.getHeight();

    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);
    int count = 0;

    for (int y = 0; y < a.getHeight(); ++y)
    {
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto pa = da.getPixelColour (x, y), pb = db.getPixelColour (x, y);

            if (std::abs (pa.getRed() - pb.getRed()) > tolerance || std::abs (pa.getGreen() - pb.getGreen()) > tolerance
                || std::abs (pa.getBlue() - pb.getBlue()) > tolerance || std::abs (pa.getAlpha() - pb.getAlpha()) > tolerance)
                ++count;
        }
    }

    return count;
}

// How much fine detail a picture holds: the summed brightness steps between the two pixels of
// every horizontal pair. A picture drawn at twice the pixels holds more than one drawn at the
// base size and blown up.
inline double fineDetail (const juce::Image& image)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    double sum = 0.0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x + 1 < image.getWidth(); x += 2)
            sum += std::abs (data.getPixelColour (x, y).getBrightness() - data.getPixelColour (x + 1, y).getBrightness());

    return sum;
}

// Where pictures written by tests go, for a person to look at (not checked in).
inline juce::File outputFolder()
{
    const auto dir = juce::SystemStats::getEnvironmentVariable ("VELDRIN_TEST_OUTPUT", {});
    return dir.isNotEmpty() ? juce::File (dir) : juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("veldrin-editor-tests");
}
} // namespace editorkit
