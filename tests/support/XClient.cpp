/*
 * Holds its own connection to the X server, opened on construction and closed on destruction only
 * if it opened. Click fakes a pointer move and a left press and release through XTest; PointerFree
 * tries a grab and lets it go.
 */
#include "tests/support/XClient.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

TXClient::TXClient() : m_display(XOpenDisplay(nullptr)) {}

TXClient::~TXClient()
{
    if (m_display)
        XCloseDisplay(m_display);
}

void TXClient::Click(TPoint screen)
{
    XTestFakeMotionEvent(m_display, -1, screen.X, screen.Y, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    XSync(m_display, False);
}

bool TXClient::PointerFree()
{
    const int result = XGrabPointer(m_display, DefaultRootWindow(m_display), False, ButtonPressMask, GrabModeAsync,
                                    GrabModeAsync, None, None, CurrentTime);
    if (result == GrabSuccess)
        XUngrabPointer(m_display, CurrentTime);
    // XSync makes the server handle the events or the ungrab before the call returns.
    XSync(m_display, False);
    return result == GrabSuccess;
}
