/*
 * Tests for the data-line reader. SplitDataLine breaks a TAB-separated meter line into numeric
 * fields plus a date and a time, and ParseField classifies and reads one field. ParseDataLine, run
 * against host fakes, gates each line on the loaded device file's column count and stores values
 * by column type. Number, date and time fields are checked against what sscanf reads from the same
 * text. Over-long lines are checked to be refused rather than written past the field table.
 */
#include "tests/app/core/HostFakes.h"

#include "app/core/DataLine.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One row of the split table: the line, whether the alternate form is asked for, and the count
// SplitDataLine must return.
struct SplitCase {
    const char* line;
    bool alternate;
    int fields;  // 0: not a data line
};

TEST(DataLineGrammar, SplitTable)
{
    // Per this table, the prefix letters may start a line, and a field with exactly two slashes is
    // a date while exactly two colons make a time. Six-digit packed date and time are read
    // whatever alternate says, but a slashed date is refused when alternate is true.
    const SplitCase cases[] = {
        {"12.5\t-3\t7", false, 3},
        {"QOVA_BB12.5\t3", false, 2},
        {"QOVA_B12.5\t3", false, 2},
        {"QO12\t3", false, 2},
        {"B12", false, 0},           // B only at position 5 or 6
        {"12\tQOVA_BB1", false, 0},  // the prefix only at the line start
        {"qova_bb1", false, 0},      // lower case
        {"1\t2 ", false, 0},         // blank
        {"1\t2\xB0", false, 0},      // byte above 127
        {"", false, 0},              // empty line: one empty field
        {"1\t", false, 0},           // trailing TAB: empty last field
        {"-", false, 0},
        {"1.2.3", false, 1},
        {"03/07/26\t12:30:15\t5", false, 3},
        {"03/07\t5", false, 0},  // one slash
        {"1:2\t5", false, 0},    // one colon
        {"1/2/3/4", false, 0},   // three slashes
        {"1:2/3", false, 0},     // colon and slash
        {"030726\t123015\t5", true, 3},
        {"030726\t123015\t5", false, 3},
        {"03/07/26\t5", true, 0},
    };
    for (const SplitCase& c : cases) {
        FieldArray values{};
        // Fresh outputs each case with distinct starting values; only the returned count is
        // compared here.
        DateTimeNumbers date{1, 1, 1}, time{15, 15, 15};
        // The line is streamed into the failure message so the failing row can be found.
        EXPECT_EQ(SplitDataLine(c.line, c.alternate, values, date, time), c.fields) << '"' << c.line << '"';
    }
}

TEST(DataLineGrammar, FieldsKeepValuesAndMarkers)
{
    FieldArray v{};
    DateTimeNumbers date{1, 1, 1}, time{15, 15, 15};
    ASSERT_EQ(SplitDataLine("03/07/26\t12:30:15\t-4.25\t1.2.3", false, v, date, time), 4);
    // A date field leaves the marker -2 in its slot and a time field -1, while their numbers go to
    // date and time.
    EXPECT_EQ(v[0], -2.0);
    EXPECT_EQ(v[1], -1.0);
    EXPECT_EQ(v[2], -4.25);
    // "1.2.3" keeps what a %lf read takes before the second dot: 1.2.
    EXPECT_EQ(v[3], 1.2);
    EXPECT_EQ(date, (DateTimeNumbers{3, 7, 26}));
    EXPECT_EQ(time, (DateTimeNumbers{12, 30, 15}));

    // The packed forms fill date and time with the same numbers as the slashed forms but mark
    // their slots -3 and -4.
    ASSERT_EQ(SplitDataLine("030726\t123015\t5", true, v, date, time), 3);
    EXPECT_EQ(v[0], -3.0);
    EXPECT_EQ(v[1], -4.0);
    EXPECT_EQ(date, (DateTimeNumbers{3, 7, 26}));
    EXPECT_EQ(time, (DateTimeNumbers{12, 30, 15}));

    date = {1, 1, 1};
    // A prefixed line with no date sets date[0] to 99; NoDateMeansXIsTheLineCount shows what
    // ParseDataLine then does with it.
    ASSERT_EQ(SplitDataLine("QOVA_BB5", false, v, date, time), 1);
    EXPECT_EQ(date[0], 99);

    // Prefix letters are skipped where they stand, even inside a field, which closes up.
    date = {1, 1, 1};
    ASSERT_EQ(SplitDataLine("1OVA_BB2\t3", false, v, date, time), 2);
    EXPECT_EQ(v[0], 12);
    EXPECT_EQ(v[1], 3);
    EXPECT_EQ(date[0], 99);
    // A lone O inside a field is dropped as well: "4O5" reads as 45.
    ASSERT_EQ(SplitDataLine("4O5\t6", false, v, date, time), 2);
    EXPECT_EQ(v[0], 45);
}

TEST(DataLineGrammar, ParseFieldRules)
{
    struct Case {
        const char* text;
        int slashes, colons, kind;
    };
    // The caller passes the field's slash and colon counts. Two slashes ask for a date and two
    // colons for a time. 99 in both asks for a packed date, and 0 slashes with 99 colons for a
    // packed time. One slash, an empty text, a four-digit packed text or a non-digit part makes
    // NotAField.
    const Case cases[] = {
        {"7", 0, 0, FieldKind::Number},         {"", 0, 0, FieldKind::NotAField},
        {"1:2:3", 0, 2, FieldKind::Time},       {"1/2/3", 2, 0, FieldKind::Date},
        {"1/2", 1, 0, FieldKind::NotAField},    {"120309", 99, 99, FieldKind::PackedDate},
        {"1203", 99, 99, FieldKind::NotAField}, {"101530", 0, 99, FieldKind::PackedTime},
        {"1:2:x", 0, 2, FieldKind::NotAField},
    };
    for (const Case& c : cases) {
        double value = 0;
        DateTimeNumbers d{}, t{};
        EXPECT_EQ(ParseField(c.text, c.slashes, c.colons, value, d, t), c.kind) << c.text;
    }
}

// A number field means what sscanf's "%lf" made of it, whichever reader takes it: the same
// fields accepted and refused, the same values to the last bit.
TEST(DataLineGrammar, NumberFieldsReadAsScanfReadsThem)
{
    // Long digit runs that a reader must still round exactly as sscanf does.
    const std::string longDigits(150, '9');
    const std::string tinyFraction = "0." + std::string(190, '0') + "1";
    // Texts where %lf and a hand-written reader could part ways: signs, lone dots, exponents, hex,
    // inf and nan, overflow and underflow, a leading blank, 2^53+1, and 15- and 16-digit whole
    // numbers.
    const char* texts[] = {"7",
                           "-3",
                           "12.5",
                           "-.5",
                           "5.",
                           ".",
                           "-",
                           "--5",
                           "1.2.3",
                           "1-2",
                           "0.1",
                           "1e5",
                           " 7",
                           "+7",
                           "0x1A",
                           "inf",
                           "-nan",
                           "1e400",
                           "1e-400",
                           "2.2250738585072011e-308",
                           "9007199254740993",
                           "0.30000000000000004441",
                           "00012",
                           "-0",
                           "-000",
                           "999999999999999",
                           "-999999999999999",
                           "1000000000000000",
                           "x7"};
    std::vector<std::string> cases(std::begin(texts), std::end(texts));
    cases.push_back(longDigits);
    cases.push_back(tinyFraction);
    for (const std::string& text : cases) {
        double expected = -1;
        // Both outputs start at -1, so a side that writes nothing still compares.
        const bool accepted = std::sscanf(text.c_str(), "%lf", &expected) == 1;
        double value = -1;
        DateTimeNumbers d{}, t{};
        const int kind = ParseField(text, 0, 0, value, d, t);
        EXPECT_EQ(kind, accepted ? FieldKind::Number : FieldKind::NotAField) << text;
        if (accepted) {
            // memcmp compares bit patterns, so it tells -0 from 0 and lets a NaN match an
            // identical NaN, neither of which == can do.
            EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text << ": " << value << " vs " << expected;
        }
    }
}

// Dates and times mean what sscanf made of them, whichever reader takes them.
TEST(DataLineGrammar, DateAndTimeFieldsReadAsScanfReadsThem)
{
    struct Case {
        const char* text;
        int slashes, colons;
        const char* format;
    };
    // Each text is paired with the sscanf format that its slash and colon counts select.
    const Case cases[] = {
        {"12:30:15", 0, 2, "%d:%d:%d"},      {"1:2:3", 0, 2, "%d:%d:%d"},     {"08:09:10", 0, 2, "%d:%d:%d"},
        {"-1:2:3", 0, 2, "%d:%d:%d"},        {"1:-2:3.5", 0, 2, "%d:%d:%d"},  {"1::3", 0, 2, "%d:%d:%d"},
        {"1:2:", 0, 2, "%d:%d:%d"},          {":1:2", 0, 2, "%d:%d:%d"},      {"1234567890:1:2", 0, 2, "%d:%d:%d"},
        {"123456789:1:2", 0, 2, "%d:%d:%d"}, {"03/07/26", 2, 0, "%d/%d/%d"},  {"3/7/2026", 2, 0, "%d/%d/%d"},
        {"03/07/26.5", 2, 0, "%d/%d/%d"},    {"120309", 99, 99, "%2d%2d%2d"}, {"12030", 99, 99, "%2d%2d%2d"},
        {"1203091", 99, 99, "%2d%2d%2d"},    {"-12030", 99, 99, "%2d%2d%2d"}, {"101530", 0, 99, "%2d%2d%2d"},
        {"1015", 0, 99, "%2d%2d%2d"},        {"10.530", 0, 99, "%2d%2d%2d"},
    };
    for (const Case& c : cases) {
        int a = 0, b = 0, d = 0;
        const bool accepted = std::sscanf(c.text, c.format, &a, &b, &d) == 3;
        double value = 0;
        // -7 shows which outputs the parse did not write.
        DateTimeNumbers date{-7, -7, -7}, time{-7, -7, -7};
        const int kind = ParseField(c.text, c.slashes, c.colons, value, date, time);
        EXPECT_EQ(kind != FieldKind::NotAField, accepted) << c.text;
        // Two slashes, or 99 in both counts, send the numbers to date; every other row is a time.
        const bool isDate = c.slashes == 2 || (c.slashes == 99 && c.colons == 99);
        if (accepted) {
            EXPECT_EQ(isDate ? date : time, (DateTimeNumbers{a, b, d})) << c.text;
        }
    }
}

TEST(DataLineGrammar, HostileLinesWriteNothingBeyondTheTables)
{
    FieldArray v{};
    DateTimeNumbers date{}, time{};
    // 126 one-digit fields are refused while exactly 75 are taken. A 200-character field is
    // refused while 199 is read, and an embedded NUL makes the line no data.
    std::string many;
    for (int i = 0; i < 126; ++i)
        many += i ? "\t1" : "1";
    EXPECT_EQ(SplitDataLine(many, false, v, date, time), 0);
    std::string exactly75;
    for (int i = 0; i < 75; ++i)
        exactly75 += i ? "\t2" : "2";
    EXPECT_EQ(SplitDataLine(exactly75, false, v, date, time), 75);
    EXPECT_EQ(SplitDataLine(std::string(200, '9'), false, v, date, time), 0);
    EXPECT_EQ(SplitDataLine(std::string(199, '9'), false, v, date, time), 1);
    EXPECT_EQ(SplitDataLine(std::string("1\0002", 3), false, v, date, time), 0);
}

// Lines of whole numbers only are read in one pass. A prefix letter in front sends the same
// fields through the full grammar (prefix letters are left out), so each line is read both ways
// and must give the same count, values, date and time; the values are also what sscanf reads.
TEST(DataLineGrammar, WholeNumberLinesReadAsTheFullGrammarReadsThem)
{
    // Cases where the one-pass reader must either hand over or refuse just as the full grammar
    // does. They cover empty fields, edge TABs, signs, decimals, a blank, a trailing B, a date and
    // time, a NUL byte, the 199/200 length limit, and 75 or 76 fields.
    std::vector<std::string> lines = {"0",
                                      "7",
                                      "1\t2\t3",
                                      "000000000000000",
                                      "999999999999999",
                                      "9999999999999999",  // 16 digits: past the exact whole numbers
                                      "123456789012345\t0001\t42",
                                      "12\t\t3",
                                      "\t5",
                                      "5\t",
                                      "1\t-2",
                                      "1\t2.5",
                                      "1 \t2",
                                      "1\t2B",
                                      "03/07/26\t12:30:15\t5",
                                      std::string("1\t2\0003", 5),
                                      std::string(199, '9'),
                                      std::string(200, '9')};
    std::string fields75;
    for (int i = 0; i < 75; ++i)
        fields75 += (i ? "\t" : "") + std::to_string(i * 7919);
    const std::string fields76 = fields75 + "\t1";
    lines.push_back(fields75);
    lines.push_back(fields76);
    for (const std::string& line : lines) {
        FieldArray one{}, full{};
        DateTimeNumbers date1{1, 1, 1}, time1{15, 15, 15}, date2{1, 1, 1}, time2{15, 15, 15};
        const int n = SplitDataLine(line, false, one, date1, time1);
        // The leading "Q" forces the full grammar on the same fields.
        EXPECT_EQ(SplitDataLine("Q" + line, false, full, date2, time2), n) << '"' << line << '"';
        EXPECT_EQ(one, full) << '"' << line << '"';
        EXPECT_EQ(date1, date2);
        EXPECT_EQ(time1, time2);
        if (line.find_first_not_of("0123456789\t") == std::string::npos) {
            // Whole-number fields only: the values are sscanf's.
            std::size_t at = 0;
            for (int i = 0; i < n; ++i) {
                // A field runs to the next TAB, or to the line end once no TAB is left.
                const std::size_t tab = std::min(line.find('\t', at), line.size());
                double expected = 0;
                ASSERT_EQ(std::sscanf(line.substr(at, tab - at).c_str(), "%lf", &expected), 1) << line;
                EXPECT_EQ(one[std::size_t(i)], expected) << '"' << line << '"' << " field " << i;
                at = tab + 1;
            }
        }
    }
    // The one-pass route alone: 76 fields and an empty middle field both give 0.
    FieldArray v{};
    DateTimeNumbers date{}, time{};
    EXPECT_EQ(SplitDataLine("1\t2\t3", false, v, date, time), 3);
    EXPECT_EQ(SplitDataLine(fields75, false, v, date, time), 75);
    EXPECT_EQ(SplitDataLine(fields76, false, v, date, time), 0);
    EXPECT_EQ(SplitDataLine("12\t\t3", false, v, date, time), 0);
}

// Host fixture giving ctx, the state s, the fake ui and core.
class DataLineGate : public HostFixture {};

// With no DevicePath set, every line is accepted, including a reply such as "AVE 30".
TEST_F(DataLineGate, WithoutDeviceFileEveryLineIsData)
{
    EXPECT_TRUE(ParseDataLine(ctx, "12.5\t-3\t7"));
    EXPECT_EQ(s.MeterDate, (DateTimeNumbers{1, 1, 1}));
    EXPECT_EQ(s.MeterTime, (DateTimeNumbers{15, 15, 15}));
    EXPECT_TRUE(ParseDataLine(ctx, "AVE 30"));
    EXPECT_EQ(s.LineCounter, 2.0);
    EXPECT_EQ(s.FirstLineCounter, 1.0);
    // X counts from 0 at the first accepted line, so it reads 1 after the second.
    EXPECT_EQ(s.SampleX, 1.0);
}

TEST_F(DataLineGate, MismatchWarnsOnceOnTheSixthLine)
{
    s.DevicePath = "x.dev";
    s.Device.ExpectedColumns = 3;
    // Eleven 2-column lines against 3 expected: one warning, when the count reaches six, and none
    // after.
    for (int i = 1; i <= 11; ++i)
        EXPECT_FALSE(ParseDataLine(ctx, "1\t2"));
    auto w = Warnings();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].Caption, "Possible Mis-Match between Device File and Meter");
    EXPECT_EQ(w[0].Text, "Execution Error - Columns found 2 != Columns Expected 3");
    // Replies do not count; an accepted line resets the count.
    EXPECT_FALSE(ParseDataLine(ctx, "AVE 30"));
    EXPECT_EQ(s.MismatchCount, 11);
    EXPECT_TRUE(ParseDataLine(ctx, "1\t2\t3"));
    EXPECT_EQ(s.MismatchCount, 0);
    // After the reset, six more mismatches warn a second time.
    for (int i = 1; i <= 6; ++i)
        ParseDataLine(ctx, "1");
    EXPECT_EQ(Warnings().size(), 2u);
}

TEST_F(DataLineGate, StoresByTypeAndCapturesTheFirstReference)
{
    s.DevicePath = "x.dev";
    s.Device.ExpectedColumns = 4;
    s.Device.ColumnTypes[0] = TypeCode::CHL;
    s.Device.ColumnTypes[1] = TypeCode::CHLRef;
    s.Device.ColumnTypes[2] = TypeCode::ITemp;
    s.Device.ColumnTypes[3] = TypeCode::Counter;
    // The 9999.9 fill lets the test see the first reference value, 200, replace it and the later
    // 300 leave it alone.
    s.Device.RefBaseline.fill(9999.9);
    ASSERT_TRUE(ParseDataLine(ctx, "10\t200\t21.5\t7"));
    ASSERT_TRUE(ParseDataLine(ctx, "11\t300\t22.5\t8"));
    EXPECT_EQ(s.TypeValue[TypeCode::CHL], 11);
    EXPECT_EQ(s.TypeValue[TypeCode::CHLRef], 300);
    EXPECT_EQ(s.Device.RefBaseline[TypeCode::CHLRef], 200);
    EXPECT_EQ(s.RawITemp, 22.5);
    EXPECT_EQ(s.TypeValue[TypeCode::Counter], 8);
    // X counts samples from 0 at the first accepted line.
    EXPECT_EQ(s.SampleX, 1.0);
}

TEST_F(DataLineGate, NoDateMeansXIsTheLineCount)
{
    ASSERT_TRUE(ParseDataLine(ctx, "QOVA_BB5"));
    ASSERT_TRUE(ParseDataLine(ctx, "QOVA_BB6"));
    // Without a date, X is the line count, 2 after two lines, not the 0-based sample count shown
    // above.
    EXPECT_EQ(s.SampleX, 2.0);
    EXPECT_EQ(s.MeterDate[0], 99);
    core.ShowDateTimeTexts();
    EXPECT_EQ(ui.Texts["LBZUVDandT"], "ZUV:  2");
}

}  // namespace
