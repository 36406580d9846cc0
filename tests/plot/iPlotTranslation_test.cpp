/*
 * Tests a table of original and replacement string pairs in which new entries go to the front, so
 * the newest entry wins a lookup. Every insertion and removal is reported through two handlers,
 * and the table refuses to be built without them. The table loads from and saves to TAB-separated
 * text files with CR LF line ends. The fixture counts the handler calls, fills fresh entries
 * through Add and lists the pairs in table order through Contents. The tests then check the order,
 * the lookups and the error messages that result.
 */
#include "plot/core/iPlotTranslation.h"

#include "tests/support/TempDir.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A table on its own: its entries announce themselves to a log, as they would to the master
// manager, and the table takes them in itself.
class TranslationTable : public testing::Test {
protected:
    // The two handlers only count calls, so the tests can compare how many insertions and removals
    // the table reported.
    TiPlotTranslationManager table{[this](TObject*) { ++inserted; }, [this](TObject*) { ++removed; }};
    int inserted = 0;
    int removed = 0;

    void Add(const std::string& original, const std::string& replacement)
    {
        // Add returns the index of the fresh entry, which GetItem then fetches so both strings can
        // be set; until then a fresh entry reads "Unknown" on both sides.
        TiPlotTranslationObject* entry = table.GetItem(table.Add());
        entry->SetOriginalString(original);
        entry->SetReplacementString(replacement);
    }
    Entries Contents() const
    {
        Entries entries;
        // Index 0 holds the newest entry, so the list reads newest first.
        for (int i = 0; i < table.GetCount(); ++i)
            entries.emplace_back(table.GetItem(i)->OriginalString(), table.GetItem(i)->ReplacementString());
        return entries;
    }
};

}  // namespace

TEST_F(TranslationTable, NewestEntriesComeFirstAndWin)
{
    // The bare Add below counts as one insertion, and the Clear after it reports the removal of
    // its "Unknown" entry.
    EXPECT_EQ(table.Add(), 0);
    EXPECT_EQ(table.GetItem(0)->OriginalString(), "Unknown");
    EXPECT_EQ(table.GetItem(0)->ReplacementString(), "Unknown");
    table.Clear();
    Add("Edit...", "A");
    Add("Edit...", "B");
    Add("Null", "Nul");
    EXPECT_EQ(Contents(), (Entries{{"Null", "Nul"}, {"Edit...", "B"}, {"Edit...", "A"}}));
    // A lookup takes the first exact match from index 0, so the later "Edit..." to "B" hides the
    // earlier "A". A text with no exact match comes back unchanged.
    EXPECT_EQ(table.FindReplacement("Edit..."), "B");
    EXPECT_EQ(table.FindReplacement("edit..."), "edit...");  // exact, whole text
    EXPECT_EQ(table.FindReplacement("Edit"), "Edit");
    // One insertion from the bare Add at the top plus three from the helper.
    EXPECT_EQ(inserted, 4);
    // The order is Null, B, A, so index 1 is the newer "Edit..." entry; once it is gone, the older
    // "A" becomes the first match.
    table.Delete(1);
    EXPECT_EQ(table.FindReplacement("Edit..."), "A");
    // One removal from Clear dropping the "Unknown" entry and one from Delete(1).
    EXPECT_EQ(removed, 2);
    try {
        // Only indices 0 and 1 remain, so 2 is out of range, and the message carries the index.
        table.Delete(2);
        ADD_FAILURE();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (2)");
    }
}

TEST_F(TranslationTable, MissingCallbacksAreRefusedInOrder)
{
    // A do-nothing handler: only whether a handler is null matters here.
    const TNotifyEvent h = [](TObject*) {};
    try {
        // The insert handler is checked before the remove handler, so with both null the message
        // names OnInsert.
        TiPlotTranslationManager none(nullptr, nullptr);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "OnInsert event handler can not be null");
    }
    try {
        TiPlotTranslationManager noRemove(h, nullptr);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "OnRemove event handler can not be null");
    }
}

TEST_F(TranslationTable, FilesAreReadLineByLine)
{
    TempDir dir;
    struct Case {
        const char* why;
        std::string bytes;
        Entries entries;  // in table order: the last line first
        std::string error;
    };
    // In every expected list the stale "old" entry is gone, even where the load stops at a bad
    // line. A load therefore clears the table before it adds the file's lines, each at the front.
    const Case cases[] = {
        {"CR LF and LF both end lines; no line after the last end", "a\tb\r\nc\td\n", {{"c", "d"}, {"a", "b"}}, ""},
        {"a last line without an end", "a\tb\r\nc\td", {{"c", "d"}, {"a", "b"}}, ""},
        {"empty parts", "\tnothing\r\nblank\t\r\n\t\r\n", {{"", ""}, {"blank", ""}, {"", "nothing"}}, ""},
        {"further TABs belong to the replacement", "a\tb\tc\r\n", {{"a", "b\tc"}}, ""},
        {"8-bit text is taken byte for byte", "Fen\xEAtre\tWindow \xA9\r\n", {{"Fen\xEAtre", "Window \xA9"}}, ""},
        {"the later of two lines wins", "x\t1\r\nx\t2\r\n", {{"x", "2"}, {"x", "1"}}, ""},
        {"a line without TAB stops the load, keeping the lines before it",
         "a\tb\r\nc\td\r\nno tab\r\ne\tf\r\n",
         {{"c", "d"}, {"a", "b"}},
         "Error Loading Data - Invalid Format - Tab Deliminator Missing"},
        {"an empty line is a line without TAB",
         "a\tb\r\n\r\nc\td\r\n",
         {{"a", "b"}},
         "Error Loading Data - Invalid Format - Tab Deliminator Missing"},
        {"an empty file empties the table", "", {}, ""},
    };
    for (const Case& c : cases) {
        // The stale entry is added before every load; its absence afterwards shows that the load
        // replaced the table's contents.
        Add("old", "entry");
        const std::string file = dir.Write("t.txt", c.bytes);
        std::string error;
        try {
            // The error is kept as a message, so a case that throws still has its contents
            // compared.
            table.LoadFromFile(file);
        } catch (const Exception& e) {
            error = e.Message();
        }
        EXPECT_EQ(error, c.error) << c.why;
        EXPECT_EQ(Contents(), c.entries) << c.why;
    }
    // A file that cannot be read leaves the table as it was.
    table.Clear();
    Add("kept", "yes");
    try {
        // The open fails before the table is cleared, so the entry "kept" survives.
        table.LoadFromFile(dir.Path("missing.txt"));
        ADD_FAILURE();
    } catch (const Exception& e) {
        // Starting the rfind at position 0 checks only the prefix; the rest of the message, such
        // as the path, is left open.
        EXPECT_EQ(e.Message().rfind("Error Loading Data - Cannot open file", 0), 0u) << e.Message();
    }
    EXPECT_EQ(Contents(), (Entries{{"kept", "yes"}}));
}

TEST_F(TranslationTable, SavingAndLoadingReversesTheOrder)
{
    TempDir dir;
    // The replacement holds a TAB and the next original holds 8-bit bytes, to show that both are
    // written byte for byte.
    Add("a", "b\tc");
    Add("\xE9t\xE9", "summer");
    const std::string file = dir.Path("t.txt");
    table.SaveToFile(file);
    // Saving writes from index 0, the newest entry first, as one CR LF-ended line per entry.
    EXPECT_EQ(ReadFileBytes(file), "\xE9t\xE9\tsummer\r\na\tb\tc\r\n");
    const Entries saved = Contents();
    table.LoadFromFile(file);
    // Loading puts each line at the front, so the file's first line ends up last; a save followed
    // by a load reverses the table.
    EXPECT_EQ(Contents(), (Entries{saved[1], saved[0]}));
    try {
        // A path through folders that do not exist cannot be created.
        table.SaveToFile(dir.Path("no/such/folder/t.txt"));
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message().rfind("Error Saving Translation Data - Cannot create file", 0), 0u) << e.Message();
    }
}
