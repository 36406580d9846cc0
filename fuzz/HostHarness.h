#pragma once
// The host core on its headless stand-ins with the port open: the host's input parsers run
// exactly as in the program, with no window, plot, port or clock behind them.

#include "app/core/HeadlessHost.h"
#include "platform/core/Clock.h"

// Time stands still, so the same input always gives the same record names and texts.
class THarnessClock : public TClockOverride {
public:
    THarnessClock() : TClockOverride(EncodeDate(2026, 3, 7) + EncodeTime(9, 5, 4, 0)) {}
};

struct THostHarness {
    THarnessClock clock;
    THeadlessPort port;
    THeadlessHost headless{port};
    THostCore& core = headless.Core;

    THostHarness() { port.Open("COM1"); }
    HostState& State() { return core.State(); }
    THostContext& Context() { return core.Context(); }
    // Loads one of the sample device files, as File > Load Device File does; `choice` picks it.
    void LoadSampleDevice(unsigned choice);
};
