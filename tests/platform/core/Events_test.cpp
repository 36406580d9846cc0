#include "platform/core/Events.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

struct TListener {
    int Heard = 0;
    int Other = 0;
    void Hear(TObject*) { ++Heard; }
    void HearOther(TObject*) { ++Other; }
};

}  // namespace

// Whoever keeps an answer about what events are bound to asks again once the assignment
// count moved: every way of assigning an event must move it, and making a new event must not.
TEST(EventAssignments, EveryAssignmentMovesTheCountAndNoConstructionDoes)
{
    TListener listener;
    const TNotifyEvent bound = TNotifyEvent::Bind(&listener, &TListener::Hear);
    struct Case {
        const char* Name;
        std::function<void(TNotifyEvent&)> Do;
        int Moves;
    };
    const Case cases[] = {
        {"copy assignment", [&](TNotifyEvent& e) { e = bound; }, 1},
        {"move assignment", [&](TNotifyEvent& e) { e = TNotifyEvent(bound); }, 1},
        {"a lambda", [](TNotifyEvent& e) { e = [](TObject*) {}; }, 1},
        {"nullptr", [](TNotifyEvent& e) { e = nullptr; }, 1},
        // Assigning what is already there still counts: the count says "look again", and
        // telling equal bindings apart would cost more than the look.
        {"the same binding again", [&](TNotifyEvent& e) { e = bound, e = bound; }, 2},
        {"a copy made", [&](TNotifyEvent& e) { TNotifyEvent copy(e); }, 0},
        {"a move made", [&](TNotifyEvent& e) { TNotifyEvent moved(std::move(e)); }, 0},
        {"a call", [](TNotifyEvent& e) { e(nullptr); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TNotifyEvent event = bound;
        const EventAssignments::TCount before = EventAssignments::Count();
        c.Do(event);
        EXPECT_EQ(EventAssignments::Count() - before, EventAssignments::TCount(c.Moves));
    }
}

// A bound method is kept in the event itself, not in a closure: every way an event is passed
// on must keep calling the same method of the same object, and keep comparing as that binding.
TEST(Event, ABindingPassedOnStillCallsItsMethodAndComparesAsIt)
{
    TListener listener;
    TListener other;
    const TNotifyEvent bound = TNotifyEvent::Bind(&listener, &TListener::Hear);
    int lambdaCalls = 0;
    struct Case {
        const char* Name;
        std::function<TNotifyEvent()> Make;
        bool SameAsBound;
        int Heard;  // calls of listener.Hear when the event fires once
    };
    const Case cases[] = {
        {"a copy", [&] { return TNotifyEvent(bound); }, true, 1},
        {"a move",
         [&] {
             TNotifyEvent e = bound;
             return TNotifyEvent(std::move(e));
         },
         true, 1},
        {"assigned to itself",
         [&] {
             TNotifyEvent e = bound;
             TNotifyEvent& same = e;
             e = same;
             return e;
         },
         true, 1},
        {"a lambda replaced by the binding",
         [&] {
             TNotifyEvent e = [&](TObject*) { ++lambdaCalls; };
             e = bound;
             return e;
         },
         true, 1},
        {"the binding replaced by a lambda",
         [&] {
             TNotifyEvent e = bound;
             e = [&](TObject*) { ++lambdaCalls; };
             return e;
         },
         false, 0},
        {"another object", [&] { return TNotifyEvent::Bind(&other, &TListener::Hear); }, false, 0},
        {"another method", [&] { return TNotifyEvent::Bind(&listener, &TListener::HearOther); }, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        listener.Heard = 0;
        const TNotifyEvent event = c.Make();
        EXPECT_TRUE(event.Assigned());
        EXPECT_EQ(event == bound, c.SameAsBound);
        EXPECT_EQ(event.IsBoundLike(bound), c.SameAsBound);
        event(nullptr);
        EXPECT_EQ(listener.Heard, c.Heard);
    }
    EXPECT_EQ(lambdaCalls, 1);
    EXPECT_EQ(TNotifyEvent(), TNotifyEvent(nullptr));
    EXPECT_FALSE(TNotifyEvent() == bound);
}
