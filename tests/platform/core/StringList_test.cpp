/*
 * Exercises TStringList: sorted insertion under each duplicate policy, bounds-checked indexing
 * with case-insensitive lookup, ownership of attached objects, change notification batched by
 * nested updates, comma-text and line-text conversion, file round trips, and Assign. Each test
 * builds its own lists. Items reads a list back as a vector so a whole list can be checked with
 * one EXPECT_EQ. TempFile hands each use a fresh path, and Counted lets a test see whether objects
 * were destroyed. The only state the tests share is TempFile's name counter.
 */
#include "platform/core/StringList.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

// Walks indices 0..Count()-1 through operator[], so the vector keeps the list's order exactly,
// including duplicates and empty strings.
std::vector<std::string> Items(const TStrings& list)
{
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i)
        items.push_back(list[i]);
    return items;
}

class TempFile {
public:
    // Each instance takes the next counter value, so two helpers alive at once get different
    // paths, e.g. stringlist_1.txt and stringlist_2.txt under the test temp directory.
    TempFile() : m_path(testing::TempDir() + "stringlist_" + std::to_string(++s_counter) + ".txt") {}
    // Deletes the file when the helper leaves scope; if nothing was ever written, std::remove just
    // fails and nothing else happens.
    ~TempFile() { std::remove(m_path.c_str()); }
    const std::string& Path() const { return m_path; }
    // Binary mode writes the bytes unchanged, so the CR, LF and CR LF mixes given by a test reach
    // the file exactly as written.
    void Write(const std::string& bytes) const { std::ofstream(m_path, std::ios::binary) << bytes; }
    std::string Read() const
    {
        // Read in binary mode too, so the CR LF pairs written by SaveToFile come back untranslated
        // for comparison.
        std::ifstream in(m_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    static inline int s_counter = 0;
    std::string m_path;
};

// Counts live instances in a counter held by the caller: the constructor adds one and the
// destructor subtracts one, so a count back at zero shows every instance was deleted.
struct Counted : TObject {
    explicit Counted(int& alive) : alive(alive) { ++alive; }
    ~Counted() override { --alive; }
    int& alive;
};

}  // namespace

TEST(StringList, SortedListInsertsDuplicatesBeforeEqualKeys)
{
    TStringList list;
    // Sorting is on before the first Add, so every item goes straight to its sorted place as it is
    // added.
    list.SetSorted(true);
    list.SetDuplicates(dupAccept);
    TObject first, second, third;
    list.AddObject("Layer", &first);
    list.Add("alpha");
    // With duplicates accepted, a key equal to existing ones (case ignored) is placed before them.
    // LAYER goes to 1, ahead of Layer, and then layer goes to 1, ahead of LAYER. This gives the
    // reverse of arrival order checked below.
    EXPECT_EQ(list.AddObject("LAYER", &second), 1);
    EXPECT_EQ(list.AddObject("layer", &third), 1);
    list.Add("zeta");
    EXPECT_EQ(Items(list), (std::vector<std::string>{"alpha", "layer", "LAYER", "Layer", "zeta"}));
    // Each object moves with its string: third came last among the equal keys and sits at 1, while
    // first, which came first, ends at 3.
    EXPECT_EQ(list.Objects(1), &third);
    EXPECT_EQ(list.Objects(3), &first);
    // A lookup among equal keys gives the first of them, index 1, whatever the case of the search
    // text.
    EXPECT_EQ(list.IndexOf("LaYeR"), 1);
    // A sorted list rejects Insert at an explicit position with EListError, even at index 0.
    EXPECT_THROW(list.Insert(0, "x"), EListError);

    TStringList unique;
    unique.SetSorted(true);
    unique.Add("b");
    EXPECT_EQ(unique.Add("B"), 0);  // ignored, the present index
    EXPECT_EQ(unique.Count(), 1);
    // Under dupError the same duplicate that was ignored just above now throws EListError.
    unique.SetDuplicates(dupError);
    EXPECT_THROW(unique.Add("b"), EListError);

    // Sorting an existing list keeps equal keys in their order.
    TStringList later;
    for (const char* s : {"c", "B", "a", "b"})
        later.Add(s);
    // Enabling sorting on a filled list keeps equal keys in their existing order: B was added
    // before b, so the result is a, B, b, c.
    later.SetSorted(true);
    EXPECT_EQ(Items(later), (std::vector<std::string>{"a", "B", "b", "c"}));
}

TEST(StringList, IndexingAndCaseInsensitiveSearch)
{
    TStringList list;
    list.Add("One");
    list.Add("Two");
    // Insert moves the items from that position up by one: Two goes from index 1 to index 2.
    list.Insert(1, "Between");
    EXPECT_EQ(Items(list), (std::vector<std::string>{"One", "Between", "Two"}));
    EXPECT_EQ(list.IndexOf("TWO"), 2);
    EXPECT_EQ(list.IndexOf("three"), -1);
    list.Delete(0);
    EXPECT_EQ(list.Strings(0), "Between");
    // After the delete the valid indices are 0 and 1, so -1 and 2 lie just outside on each side.
    // Each must throw with that index in the message.
    for (int bad : {-1, 2}) {
        try {
            list.Strings(bad);
            FAIL() << bad;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(bad) + ")");
        }
    }
    // With two items left, Insert at 3 and Delete at 2 both point past the end and must throw.
    EXPECT_THROW(list.Insert(3, "x"), EListError);
    EXPECT_THROW(list.Delete(2), EListError);
}

TEST(StringList, OwnedObjectsAreFreedWithTheirEntries)
{
    int alive = 0;
    {
        // Passing true makes the list own its objects, so removing an entry or clearing the list
        // deletes the attached object.
        TStringList list(true);
        list.AddObject("a", new Counted(alive));
        list.AddObject("b", new Counted(alive));
        list.AddObject("c", new Counted(alive));
        // Deleting entry a destroys its Counted, so alive drops from 3 to 2.
        list.Delete(0);
        EXPECT_EQ(alive, 2);
        // Replacing b's object deletes the old one and counts the new one, so alive stays at 2.
        list.PutObject(0, new Counted(alive));
        EXPECT_EQ(alive, 2);
        list.Clear();
        EXPECT_EQ(alive, 0);
        // This object is left in the list so that only the list's destructor can free it; that
        // brings alive back to 0 at the closing brace.
        list.AddObject("d", new Counted(alive));
    }
    EXPECT_EQ(alive, 0);

    Counted kept(alive);
    {
        // The default constructor makes a list that does not own its objects, so destroying it
        // leaves kept alive and the count at 1.
        TStringList notOwning;
        notOwning.AddObject("k", &kept);
    }
    EXPECT_EQ(alive, 1);
}

TEST(StringList, OnChangeFiresPerChangeAndOnceForAnUpdate)
{
    TStringList list;
    int changes = 0;
    // The handler checks that the sender is the list itself and counts how many times it is
    // called.
    list.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &list);
        ++changes;
    };
    list.Add("a");
    list.Put(0, "b");
    EXPECT_EQ(changes, 2);
    // SetText replaces the whole content with three lines but reports only one change, taking the
    // count from 2 to 3.
    list.SetText("x\ny\nz");
    EXPECT_EQ(changes, 3);
    // Nested BeginUpdate calls hold back notification until the outermost EndUpdate, which then
    // reports once. The inner EndUpdate reports nothing.
    list.BeginUpdate();
    list.BeginUpdate();
    list.Add("1");
    list.EndUpdate();
    EXPECT_EQ(changes, 3);
    list.EndUpdate();
    EXPECT_EQ(changes, 4);
    // An update bracket with no change inside it fires nothing.
    list.BeginUpdate();
    list.EndUpdate();
    EXPECT_EQ(changes, 4);
}

TEST(StringList, CommaText)
{
    // Each row pairs a list with the text CommaText must give. Items containing blanks, commas,
    // quotes or tabs are quoted, quotes inside them are doubled, and empty items leave empty
    // fields.
    const struct {
        std::vector<std::string> items;
        std::string text;
    } written[] = {
        {{"a", "b", "c"}, "a,b,c"},
        {{"with blank", "x,y", "say \"hi\"", "tab\there"}, "\"with blank\",\"x,y\",\"say \"\"hi\"\"\",\"tab\there\""},
        {{"", "x", ""}, ",x,"},
        {{}, ""},
    };
    for (const auto& c : written) {
        TStringList list;
        for (const auto& s : c.items)
            list.Add(s);
        EXPECT_EQ(list.CommaText(), c.text);
    }

    // Parsing rules shown below: blanks around an unquoted item are dropped; an empty field
    // between or after commas becomes an empty string; an unclosed quote runs to the end of the
    // text; empty text gives an empty list.
    const struct {
        std::string text;
        std::vector<std::string> items;
    } read[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a b  c", {"a", "b", "c"}},  // unquoted items also end at blanks
        {"  a , b ", {"a", "b"}},
        {"\"x,y\",\"say \"\"hi\"\"\"", {"x,y", "say \"hi\""}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {",x,", {"", "x", ""}},
        {"\"open", {"open"}},
        {"", {}},
    };
    for (const auto& c : read) {
        TStringList list;
        // Seeded with an old item so that each case also shows SetCommaText replaces the content
        // rather than appending to it.
        list.Add("old");
        list.SetCommaText(c.text);
        EXPECT_EQ(Items(list), c.items) << c.text;
    }
}

TEST(StringList, TextAndFilesUseCrLfAfterEveryLine)
{
    TStringList list;
    // CR, LF and CR LF each end a line, and a last terminator adds no empty line. In a\r\r\nb, the
    // lone CR ends a and the CR LF then ends an empty line, giving a, "", b.
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},       {"a\nb", {"a", "b"}}, {"a\rb\r", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},       {"\r\n", {""}},       {"", {}},
        {"a\r\r\nb", {"a", "", "b"}},     {"\n\r", {"", ""}},   {"a\n\r\nb\r", {"a", "", "b"}},
        {"\r\r\r\n\n", {"", "", "", ""}},
    };
    for (const auto& c : cases) {
        list.SetText(c.text);
        EXPECT_EQ(Items(list), c.lines) << c.text;
    }
    list.SetText("x\ny");
    // Text puts CR LF after every line, the last one included.
    EXPECT_EQ(list.Text(), "x\r\ny\r\n");

    TempFile file;
    file.Write("one\ntwo\r\nthree");
    // Mixed endings and a missing final terminator load as three lines; saving then writes CR LF
    // after each line.
    list.LoadFromFile(file.Path());
    EXPECT_EQ(Items(list), (std::vector<std::string>{"one", "two", "three"}));
    list.SaveToFile(file.Path());
    EXPECT_EQ(file.Read(), "one\r\ntwo\r\nthree\r\n");

    // A missing file makes LoadFromFile throw EFOpenError, and a folder that does not exist makes
    // SaveToFile throw EFCreateError.
    EXPECT_THROW(list.LoadFromFile(file.Path() + ".missing"), EFOpenError);
    EXPECT_EQ(list.Count(), 3);  // a failed load loses nothing
    EXPECT_THROW(list.SaveToFile(testing::TempDir() + "no/such/dir/file.txt"), EFCreateError);
}

TEST(StringList, AssignCopiesStringsAndObjects)
{
    TStringList source;
    TObject tag;
    source.AddObject("a", &tag);
    source.Add("b");
    TStringList copy;
    copy.Add("old");
    // Assign drops copy's old item and takes both strings. It also takes the same object pointer,
    // so Objects(0) is &tag itself.
    copy.Assign(source);
    EXPECT_EQ(Items(copy), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(copy.Objects(0), &tag);
    // A source that is a plain TPersistent rather than a string list makes Assign throw
    // EConvertError.
    EXPECT_THROW(copy.Assign(TPersistent()), EConvertError);
}
