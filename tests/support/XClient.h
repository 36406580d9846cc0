#pragma once
// A second client of the X server for on-screen tests: it moves and clicks the pointer
// through XTest, as a user's input arrives, and tries to grab the pointer as any other program
// may. Xlib stays in XClient.cpp: its names (Display, None, True) clash with ours.

#include "platform/core/Types.h"

struct _XDisplay;

class TXClient {
public:
    TXClient();  // connects to $DISPLAY
    ~TXClient();
    TXClient(const TXClient&) = delete;
    TXClient& operator=(const TXClient&) = delete;

    bool Connected() const { return m_display != nullptr; }
    // A left click at the screen point.
    void Click(TPoint screen);
    // True when no other client holds the pointer: this one could grab it (and let it go).
    bool PointerFree();

private:
    _XDisplay* m_display;
};
