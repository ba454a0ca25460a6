/*
 * Answers questions about the X server's windows and resource database through Xlib, with each
 * public function opening its own short-lived connection through Connection and closing it on
 * return. geometry, capture and windowsOfProcess also hold an ErrorScope for the whole call, so
 * requests about a window that has since vanished fail quietly instead of ending the process.
 * windowsOfProcess walks the window tree from the root with collectWindows, matching each viewable
 * window's _NET_WM_PID cardinal via propertyCardinal, then orders the hits by the area geometry
 * reports. resources and setResources read and replace the root window's RESOURCE_MANAGER
 * property.
 */
#include "XDisplayTools.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace xdisplay
{
namespace
{
    // Owns one display connection for the lifetime of a call; XOpenDisplay with a null name uses
    // the DISPLAY environment variable, and a failed open leaves display null, which every caller
    // checks first.
    struct Connection
    {
        Connection()
            : display (XOpenDisplay (nullptr))
        {
        }

        ~Connection()
        {
            // A failed open must not reach XCloseDisplay, so the close is guarded.
            if (display != nullptr)
                XCloseDisplay (display);
        }

        Display* display;
    };

    // A window id from outside may be gone; X errors must not end the test process.
    int ignoreErrors (Display*, XErrorEvent*) { return 0; }

    // Swaps in ignoreErrors on construction and puts the earlier handler back on destruction;
    // declared after Connection in each caller, so it is torn down before the connection closes.
    struct ErrorScope
    {
        ErrorScope() { previous = XSetErrorHandler (ignoreErrors); }
        ~ErrorScope() { XSetErrorHandler (previous); }
        XErrorHandler previous;
    };

    // Reads the first 32-bit CARDINAL of a property, or returns -1 when the request fails, the
    // property is absent, of another type or holds no item; since process ids are not negative, -1
    // never matches one.
    long propertyCardinal (Display* d, Window w, Atom property)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        long value = -1;

        // Xlib delivers format-32 data as an array of C longs, which is why the first item is read
        // through an unsigned long pointer.
        if (XGetWindowProperty (d, w, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &remaining, &data) == Success
            && data != nullptr && count == 1 && format == 32)
            value = (long) *reinterpret_cast<unsigned long*> (data);

        if (data != nullptr)
            XFree (data);

        return value;
    }

    // Depth-first over every window below w, the window itself first, adding those that are
    // viewable and carry the wanted pid.
    void collectWindows (Display* d, Window w, Atom pidAtom, int pid, juce::Array<juce::uint64>& found)
    {
        XWindowAttributes attributes;

        if (XGetWindowAttributes (d, w, &attributes) && attributes.map_state == IsViewable && propertyCardinal (d, w, pidAtom) == pid)
            found.add ((juce::uint64) w);

        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;

        // A window that disappeared between listing and querying makes XQueryTree fail; its
        // subtree is then skipped.
        if (XQueryTree (d, w, &root, &parent, &children, &count) == 0)
            return;

        for (unsigned int i = 0; i < count; ++i)
            collectWindows (d, children[i], pidAtom, pid, found);

        if (children != nullptr)
            XFree (children);
    }
} // namespace

juce::Rectangle<int> geometry (juce::uint64 window)
{
    Connection c;
    const ErrorScope errors;

    if (c.display == nullptr)
        return {};

    XWindowAttributes attributes;

    if (! XGetWindowAttributes (c.display, (Window) window, &attributes))
        return {};

    int x = 0, y = 0;
    Window child = 0;
    // The attributes' x and y are relative to the parent, so the window's own origin is translated
    // into root coordinates for an absolute position.
    XTranslateCoordinates (c.display, (Window) window, DefaultRootWindow (c.display), 0, 0, &x, &y, &child);
    return { x, y, attributes.width, attributes.height };
}

juce::Image capture (juce::uint64 window)
{
    Connection c;
    const ErrorScope errors;

    if (c.display == nullptr)
        return {};

    XWindowAttributes attributes;

    // A zero-sized or unreadable window yields an empty Image rather than an XGetImage call.
    if (! XGetWindowAttributes (c.display, (Window) window, &attributes) || attributes.width <= 0 || attributes.height <= 0)
        return {};

    const auto destroy = [] (XImage* i)
    { XDestroyImage (i); };
    // The custom deleter frees the XImage on every return path after this point.
    std::unique_ptr<XImage, decltype (destroy)> image (XGetImage (c.display, (Window) window, 0, 0, (unsigned) attributes.width,
                                                                  (unsigned) attributes.height, AllPlanes, ZPixmap),
                                                       destroy);

    if (image == nullptr)
        return {};

    juce::Image result (juce::Image::RGB, attributes.width, attributes.height, false);
    juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < attributes.height; ++y)
    {
        for (int x = 0; x < attributes.width; ++x)
        {
            const auto pixel = XGetPixel (image.get(), x, y);
            // Each channel is masked and shifted into a byte: with masks 0xff0000, 0xff00 and
            // 0xff, pixel 0x336699 gives red 0x33, green 0x66, blue 0x99.
            out.setPixelColour (x, y, juce::Colour ((juce::uint8) ((pixel & image->red_mask) >> 16), (juce::uint8) ((pixel & image->green_mask) >> 8), (juce::uint8) (pixel & image->blue_mask)));
        }
    }

    return result;
}

juce::Array<juce::uint64> windowsOfProcess (int pid)
{
    Connection c;
    const ErrorScope errors;
    juce::Array<juce::uint64> found;

    if (c.display == nullptr)
        return found;

    collectWindows (c.display, DefaultRootWindow (c.display), XInternAtom (c.display, "_NET_WM_PID", False), pid, found);

    // Largest window first, by width times height; each comparison calls geometry, which opens its
    // own connections.
    std::sort (found.begin(), found.end(), [] (juce::uint64 a, juce::uint64 b)
               { return geometry (a).getWidth() * geometry (a).getHeight() > geometry (b).getWidth() * geometry (b).getHeight(); });
    return found;
}

juce::String resources()
{
    Connection c;

    if (c.display == nullptr)
        return {};

    const auto* text = XResourceManagerString (c.display);
    // XResourceManagerString returns the property as read when the connection opened, so a fresh
    // connection here sees the latest value.
    return text != nullptr ? juce::String::fromUTF8 (text) : juce::String();
}

void setResources (const juce::String& text)
{
    Connection c;

    if (c.display == nullptr)
        return;

    const auto root = DefaultRootWindow (c.display);

    // Empty text removes the property outright, after which resources() returns an empty string.
    if (text.isEmpty())
        XDeleteProperty (c.display, root, XA_RESOURCE_MANAGER);
    else
        XChangeProperty (c.display, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                         reinterpret_cast<const unsigned char*> (text.toRawUTF8()), (int) text.getNumBytesAsUTF8());

    // Waits until the server has handled the change, so the next connection already sees it.
    XSync (c.display, False);
}
} // namespace xdisplay
