/*
 * Tests TiDataNullList as a ring and as a plain list. It checks what Add reports, the order items
 * come out in, capacity steps and refused calls, then compares random sequences with the model in
 * RingListModel. Record makes distinct items from an integer, and Items copies the list in index
 * order, so a whole list can be compared in one expectation.
 */
#include "components/iDataNullList.h"

#include "tests/components/RingListModel.h"

#include <gtest/gtest.h>

// Readable failure messages.
void PrintTo(const TDataNull& r, std::ostream* out) { *out << "(" << r.Value << ", " << int(r.Status) << ")"; }

namespace {

// Value n * 0.5 and status n % 3, for example Record(4) is (2.0, status 1); each n gives its own
// value, so a wrong order shows.
TDataNull Record(int n) { return {n * 0.5, TiChannelDataSatus(n % 3)}; }

// Reads through GetItem by logical index, so a wrapped ring comes out oldest first, whatever its
// storage order.
std::vector<TDataNull> Items(const TiDataNullList& list)
{
    std::vector<TDataNull> items;
    for (int i = 0; i < list.Count(); ++i)
        items.push_back(list.GetItem(i));
    return items;
}

}  // namespace

TEST(iDataNullList, RingKeepsTheNewestAndSaysWhenItReplaced)
{
    TiDataNullList list;
    list.RingBuffer = true;
    list.SetCapacity(3);
    const TDataNull a = Record(1), b = Record(2), c = Record(3), d = Record(4);
    EXPECT_FALSE(list.Add(a));
    EXPECT_FALSE(list.Add(b));
    EXPECT_FALSE(list.Add(c));
    // The fourth Add into a ring of three returns true because it replaced the oldest item, a.
    EXPECT_TRUE(list.Add(d));
    EXPECT_EQ(Items(list), (std::vector<TDataNull>{b, c, d}));
    EXPECT_EQ(list.Capacity(), 3);

    // A wrapped ring cut or resized keeps its logical order.
    list.DeleteRange(1);
    // DeleteRange(1) removed the single oldest item, b.
    EXPECT_EQ(Items(list), (std::vector<TDataNull>{c, d}));
    // After the cut, the remaining items start again at storage slot 0.
    EXPECT_EQ(list.RingStart(), 0);
    // Capacity is still 3 with two items, so Record(5) fills a free slot and Record(6) then
    // replaces c.
    EXPECT_FALSE(list.Add(Record(5)));
    EXPECT_TRUE(list.Add(Record(6)));  // wraps again
    list.SetCapacity(5);               // enlarged: room again
    // Enlarging keeps d, 5, 6 in order, and two free slots stop the next Add from replacing.
    EXPECT_EQ(Items(list), (std::vector<TDataNull>{d, Record(5), Record(6)}));
    list.SetCapacity(2);  // shrunk: the newest stay
    EXPECT_EQ(Items(list), (std::vector<TDataNull>{Record(5), Record(6)}));
}

TEST(iDataNullList, PlainListGrowsInSteps)
{
    TiDataNullList list;
    std::vector<int> capacities = {list.Capacity()};
    for (int i = 0; i < 95; ++i) {
        EXPECT_FALSE(list.Add(Record(i)));
        if (list.Capacity() != capacities.back())
            capacities.push_back(list.Capacity());
    }
    // Steps of 4 up to 12, then 16 up to 76, then a quarter of the capacity: 76 / 4 = 19 gives 95.
    EXPECT_EQ(capacities, (std::vector<int>{0, 4, 8, 12, 28, 44, 60, 76, 95}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // Clear drops the 95 slots but leaves a capacity of 4, not 0.
    EXPECT_EQ(list.Capacity(), 4);

    // A ring without storage has nothing to replace into: it grows like a plain list.
    TiDataNullList ring;
    ring.RingBuffer = true;
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(ring.Add(Record(i)));
    EXPECT_EQ(ring.Count(), 10);
    // Growing a ring that has no storage switches RingBuffer off.
    EXPECT_FALSE(ring.RingBuffer);
}

TEST(iDataNullList, RefusedCallsLeaveTheListAsItWas)
{
    TiDataNullList list;
    for (int i = 0; i < 3; ++i)
        list.Add(Record(i));
    // Each refused call must leave these three items and the capacity of 4 that three Adds
    // produced.
    const auto before = Items(list);
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    // DeleteRange refuses a count equal to Count or negative, SetCapacity refuses a negative or
    // too large size, and GetItem and SetItem refuse an index outside 0..2; DeleteRange(0) on
    // three items expects an empty message.
    const Case cases[] = {
        {[&] { list.DeleteRange(3); }, "Delete size out of Range"},
        {[&] { list.DeleteRange(-1); }, "Delete size out of Range"},
        {[&] { list.SetCapacity(134217728); }, "Exceed Maximum List Size"},
        {[&] { list.SetCapacity(-1); }, "Exceed Maximum List Size"},
        {[&] { list.GetItem(3); }, "Index out of Bounds"},
        {[&] { list.SetItem(-1, Record(9)); }, "Index out of Bounds"},
        {[&] { list.DeleteRange(0); }, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RaisedBy(c.call), c.message);
        EXPECT_EQ(Items(list), before);
        EXPECT_EQ(list.Capacity(), 4);
    }
    TiDataNullList empty;
    // With no items, even a count of 0 is refused.
    EXPECT_EQ(RaisedBy([&] { empty.DeleteRange(0); }), "Delete size out of Range");
}

TEST(iDataNullList, RandomSequencesAgreeWithTheModel)
{
    // Forty seeds of 600 steps each; the callback returns Add's replaced flag so the model can
    // check it.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        RandomWalk<TiDataNullList, TDataNull>(
            seed, 600, [](TiDataNullList& l, const TDataNull& item) -> std::optional<bool> { return l.Add(item); },
            Record);
        // Stops at the first fatal failure instead of repeating it for every seed.
        if (HasFatalFailure())
            return;
    }
}
