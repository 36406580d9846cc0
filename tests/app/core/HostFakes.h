#pragma once
// Fakes of the host core's interfaces and a fixture that wires them to a THostCore.

#include "app/core/FormResource.h"
#include "app/core/HeadlessHost.h"
#include "app/core/HostCore.h"
#include "platform/core/Clock.h"
#include "platform/core/StrUtils.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

// The names of the host's forms and their components ("TLabel PStore {" names PStore), read
// from the stored form descriptions, so the fake knows exactly the controls the windows have.
inline const std::set<std::string>& HostComponentNames()
{
    static const std::set<std::string> names = [] {
        std::set<std::string> found;
        for (const char* form : {"QX5Main", "HostPort", "password", "warning"}) {
            std::istringstream text(FormResource(form));
            std::vector<std::string> words;
            for (std::string word; text >> word;)
                words.push_back(word);
            for (size_t i = 0; i + 2 < words.size(); ++i) {
                if (words[i][0] == 'T' && words[i + 2] == "{")
                    found.insert(LowerCase(words[i + 1]));
            }
        }
        return found;
    }();
    return names;
}

// The host's windows as the host core sees them. Like the real ones, the fake refuses a
// control name that no window has (names compare without regard to case).
class FakeUi : public THeadlessUi {
protected:
    void CheckName(const std::string& c) const override
    {
        EXPECT_TRUE(HostComponentNames().contains(LowerCase(c)))
            << "the host's windows have no control \"" << c << "\"";
    }
};

// The plot keeps every point added, for the tests to read back.
class FakePlot : public THeadlessPlot {
public:
    FakePlot() { KeepPoints = true; }
};

using FakePort = THeadlessPort;
using FakeDialogs = THeadlessDialogs;

// Host tests run at 7 March 2026, 09:05:04 unless they move the clock (SetNow).
class PinnedClock : public TClockOverride {
public:
    PinnedClock() : TClockOverride(EncodeDate(2026, 3, 7) + EncodeTime(9, 5, 4, 0)) {}
};

// A THostCore on fakes, with the controls at their stored start values.
class HostFixture : public testing::Test {
protected:
    FakeUi ui;
    FakePlot plot;
    FakePort port;
    FakeDialogs dialogs;
    PinnedClock clock;
    THostCore core{ui, plot, port, dialogs};
    HostState& s = core.State();
    THostContext& ctx = core.Context();

    HostFixture() { SetMainWindowStartValues(ui); }

    std::vector<TWarning> Warnings() const
    {
        const auto& q = core.Warnings().Pending();
        return {q.begin(), q.end()};
    }
};
