/*
 * Tests that turn numbers into text and back. FloatToStr writes 15 significant digits, or as many
 * as the caller asks, in fixed form inside a middle range and in exponent form outside it.
 * FormatFixed, FormatExponent and FormatFloat round the exact binary value, with halves going away
 * from zero. StrToFloat reads in the current region's form, while the file readers take either
 * separator in any region, and a plain file reader must agree bit for bit with the general one.
 * TRegionGuard swaps the region for the rest of a test body, and each refused Try call is checked
 * to leave its seeded output unchanged.
 */
#include "platform/core/Conversions.h"
#include "platform/core/Conversions_p.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Regional.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Pairs a double with its text, used both as a formatting expectation and as a parsing
// expectation.
struct FloatCase {
    double value;
    const char* text;
};

// Starts from the English settings and swaps the two separators, so comma is the decimal mark and
// point groups thousands; with TRegionGuard it shows which calls follow the region.
TFormatSettings German()
{
    TFormatSettings s = TFormatSettings::English();
    s.DecimalSeparator = ',';
    s.ThousandSeparator = '.';
    return s;
}

}  // namespace

TEST(Conversions, FloatToStrUsesFifteenDigitsAndSwitchesToExponentOutsideFixedRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Worked examples: 2.0/3 rounded to 15 significant digits ends in 7; 9999999999999999.0 has
    // sixteen nines, so rounding to 15 digits carries into 1E16 and leaves the fixed range;
    // 100000000000002.5 has an exact 5 as its sixteenth digit and rounds away from zero to ...003;
    // negative zero prints without a sign.
    const FloatCase cases[] = {
        {0.1, "0.1"},
        {100, "100"},
        {1e15, "1E15"},
        {0.000001, "1E-6"},
        {-2.5e-7, "-2.5E-7"},
        {0, "0"},
        {-0.0, "0"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {-1234.5, "-1234.5"},
        {999999999999999.0, "999999999999999"},
        {9999999999999999.0, "1E16"},  // rounds up into the exponent range
        {1e-5, "0.00001"},             // lowest fixed value
        {9.99999999999999e-6, "9.99999999999999E-6"},
        {0.00001234, "0.00001234"},
        {123456789012345678.0, "1.23456789012346E17"},
        {5e-324, "4.94065645841247E-324"},
        {DBL_MAX, "1.79769313486232E308"},
        {100000000000002.5, "100000000000003"},  // exact half at the 16th digit: away from zero
        {-100000000000002.5, "-100000000000003"},
        {std::nan(""), "NAN"},
        {inf, "INF"},
        {-inf, "-INF"},
    };
    for (const FloatCase& c : cases)
        EXPECT_EQ(FloatToStr(c.value), c.text) << c.value;
}

TEST(Conversions, FloatToStrTakesTheSeparatorFromTheRegionOrTheCaller)
{
    // With the German region in force, calls that pass no separator write a comma; an explicit '.'
    // overrides the region, and a third argument of 7 asks for seven significant digits, so 0.1f
    // (0.100000001490116 to 15 digits) prints as 0.1.
    TRegionGuard region(German());
    EXPECT_EQ(FloatToStr(-1.25), "-1,25");
    EXPECT_EQ(FloatToStr(2.5e-7), "2,5E-7");
    EXPECT_EQ(FloatToStr(-1.25, '.'), "-1.25");
    EXPECT_EQ(FloatToStr(0.1f, '.', 7), "0.1");
}

TEST(Conversions, FixedAndExponentFormsRoundTheExactBinaryValueHalvesAwayFromZero)
{
    struct Case {
        double value;
        int digits;
        const char* fixed;
        const char* exponent;
    };
    // The digits argument counts places after the point in fixed form and significant digits in
    // exponent form, whose exponent always has a sign and three digits. For example, 0.125 is
    // exact in binary, so at two places it is a true half and gives 0.13, while 2.675 is stored
    // slightly below its half and gives 2.67.
    const Case cases[] = {
        {0.125, 2, "0.13", "1.3E-001"},  // exactly half: away from zero
        {-0.125, 2, "-0.13", "-1.3E-001"},
        {2.5, 0, "3", "3E+000"},
        {-2.5, 0, "-3", "-3E+000"},
        {2.675, 2, "2.67", "2.7E+000"},  // binary value lies below the half
        {1.005, 2, "1.00", "1.0E+000"},
        {1234.5678, 2, "1234.57", "1.2E+003"},
        {1234, 3, "1234.000", "1.23E+003"},
        {9.9951, 3, "9.995", "1.00E+001"},  // carry into a new leading digit
        {-0.004, 2, "0.00", "-4.0E-003"},   // no negative zero
        {0, 3, "0.000", "0.00E+000"},
        {1e21, 0, "1000000000000000000000", "1E+021"},
        {1.5e-300, 2, "0.00", "1.5E-300"},
        {0.1, 30, "0.100000000000000005551115123126", "1.00000000000000005551115123126E-001"},  // exact digits
    };
    for (const Case& c : cases) {
        // A fixed result that rounds to zero drops the sign, as -0.004 giving 0.00, while the
        // exponent form keeps it, as -4.0E-003.
        EXPECT_EQ(FormatFixed(c.value, c.digits), c.fixed) << c.value;
        // Passes at least one significant digit, so the rows with zero fixed places still get an
        // exponent form, such as 2.5 giving 3E+000.
        EXPECT_EQ(FormatExponent(c.value, std::max(c.digits, 1)), c.exponent) << c.value;
    }
    // A separator argument replaces only the decimal mark; 12345 at four significant digits rounds
    // to 1,235E+004.
    EXPECT_EQ(FormatFixed(1.5, 1, ','), "1,5");
    EXPECT_EQ(FormatExponent(12345, 4, ','), "1,235E+004");
}

TEST(Conversions, FormatFloatPatterns)
{
    struct Case {
        const char* pattern;
        double value;
        const char* text;
    };
    // In these patterns '0' is a digit that is always written, '#' a digit written only when
    // needed, ',' asks for thousands groups, and quoted text in either kind of quote is copied as
    // it stands. "0." has no digit after the point, so no separator is written. 999.5 under "#,#0"
    // rounds to 1000 and is then grouped as 1,000. An empty pattern gives the FloatToStr form.
    const Case cases[] = {
        {"0.000", 3.14159, "3.142"},
        {"0.000", -0.0004, "0.000"},
        {"0.", 2.5, "3"},  // no zeros after the point: no separator
        {"0.", 1.4, "1"},
        {"0", -0.4, "0"},
        {"#,#0", 1234567.5, "1,234,568"},
        {"#,#0", 999.5, "1,000"},
        {"#,#0", 12, "12"},
        {"#,#0", 0, "0"},
        {"#,#0.00", -1234.565, "-1,234.57"},
        {"#,#0.00", 0.001, "0.00"},
        {"#,#0.000", 1e9, "1,000,000,000.000"},
        {"0.0#", 1.5, "1.5"},
        {"0.0#", 1.256, "1.26"},
        {"\"T=\"0.0' K'", 3.25, "T=3.3 K"},
        {"", 0.1, "0.1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(c.pattern, c.value), c.text) << c.pattern << " " << c.value;

    // The pattern keeps its English symbols, but the output uses the region's marks, so grouping
    // becomes '.' and the decimal mark becomes ','.
    TRegionGuard region(German());
    EXPECT_EQ(FormatFloat("#,#0.00", 1234.5), "1.234,50");
}

TEST(Conversions, StrToFloatAcceptsTheRegionsNumberForm)
{
    // Accepted forms include surrounding blanks, a leading plus sign, a bare leading or trailing
    // point, and an exponent in either case; 1e-400 underflows to 0 and is accepted, while 1e999
    // overflows and is refused.
    const FloatCase valid[] = {
        {1.5, " 1.5 "}, {-2000, "-2e3"}, {0.5, "+.5"}, {5, "5."}, {1e-10, "1E-10"}, {0, "1e-400"},
    };
    for (const FloatCase& c : valid)
        EXPECT_EQ(StrToFloat(c.text), c.value) << c.text;

    // Each refusal must leave the value at its seed of 7; in the English region "1,5" is refused
    // because the comma there is not a decimal mark.
    for (const char* text : {"", " ", "abc", "1,5", "1.5.2", "1e", ".", "--1", "1e999", "- 1", "1 5", "0x10"}) {
        double value = 7;
        EXPECT_FALSE(TryStrToFloat(text, value)) << text;
        EXPECT_EQ(value, 7) << text;
    }
    // The throwing form quotes the rejected text inside its message.
    try {
        StrToFloat("1,5");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'1,5' is not a valid floating point value");
    }
}

TEST(Conversions, FloatTextReadsBackInItsRegion)
{
    TRegionGuard region(German());
    // Text written in the German region reads back in that region; EXPECT_DOUBLE_EQ allows a few
    // units in the last place, since 15 digits need not single out one double.
    for (double v : {0.1, -1234.5678, 6.02214076e23, 1e-300, 0.0}) {
        const std::string text = FloatToStr(v);
        EXPECT_DOUBLE_EQ(StrToFloat(text), v) << text;
    }
    // Only the region's mark is read, so a point is refused here; NAN and -INF texts read back as
    // NaN and negative infinity.
    EXPECT_THROW(StrToFloat("1.5"), EConvertError);
    EXPECT_TRUE(std::isnan(StrToFloat(FloatToStr(std::nan("")))));
    EXPECT_EQ(StrToFloat(FloatToStr(-HUGE_VAL)), -HUGE_VAL);
}

// The largest doubles round up to 15 digits beyond the range; their text reads back as the
// largest double, in every reader, either sign. Texts beyond what the formatter can write
// stay refused.
TEST(Conversions, TheLargestDoublesReadBack)
{
    std::vector<double> values;
    // Walks down from DBL_MAX one representable step at a time to collect the 64 largest doubles;
    // per the test's comment, their 15-digit text lies above DBL_MAX.
    for (double v = DBL_MAX; values.size() < 64; v = std::nextafter(v, 0.0))
        values.push_back(v);
    // A value near the top whose 15-digit text stays inside the double range, so it reads back to
    // itself.
    values.push_back(1.7976931348623e308);  // one whose 15 digits stay inside the range
    for (double v : values)
        for (double signedValue : {v, -v}) {
            const std::string text = FloatToStr(signedValue, '.');
            double read = 0;
            ASSERT_TRUE(TryFileStrToFloat(text, read)) << text;
            // Many doubles share one text, so the check is that the value read prints back to the
            // same text, not that it equals the value first printed.
            EXPECT_EQ(FloatToStr(read, '.'), text);  // the nearest double to its text
            EXPECT_TRUE(std::isfinite(read)) << text;
            // The region reader, fed the region-form text, must land on the same double as the
            // file reader.
            EXPECT_EQ(StrToFloat(FloatToStr(signedValue)), read) << text;
        }

    // The file reader also takes a comma, a lowercase e and an explicit plus sign in the exponent.
    const FloatCase texts[] = {
        {DBL_MAX, "1.79769313486232E308"},
        {-DBL_MAX, "-1.79769313486232E308"},
        {DBL_MAX, "1,79769313486232e+308"},
        {1.7976931348623e308, "1.7976931348623E308"},
    };
    for (const FloatCase& c : texts)
        EXPECT_EQ(FileStrToFloat(c.text), c.value) << c.text;
    // The next 15-digit step up, a 16-digit text just beyond the written form, and clearly larger
    // values are all refused, and the seed of 7 must survive.
    for (const char* text : {"1.79769313486233E308", "1.797693134862321E308", "-1.8E308", "1E309"}) {
        double value = 7;
        EXPECT_FALSE(TryFileStrToFloat(text, value)) << text;
        EXPECT_EQ(value, 7) << text;
    }
}

TEST(Conversions, FileNumbersAcceptPointOrCommaInAnyRegion)
{
    // Both separators are read the same in either region, but text that uses both, as "1,234.5",
    // is refused.
    for (const TFormatSettings& settings : {TFormatSettings::English(), German()}) {
        TRegionGuard region(settings);
        EXPECT_EQ(FileStrToFloat("1.5"), 1.5);
        EXPECT_EQ(FileStrToFloat("-1,5E2"), -150);
        EXPECT_THROW(FileStrToFloat("1,234.5"), EConvertError);
    }
}

// Number text in files: the bytes below were written by the exact rounding (the double
// printed to all its digits, then rounded halves away from zero), which the faster path must
// match byte for byte: zeros of both signs, denormals, the ends of the range, values at the
// fifteenth digit and halves exactly at it, and random bit patterns at every size; each in
// the double's 15 digits and the single's 7.
TEST(Conversions, FloatTextIsTheExactRoundingByteForByte)
{
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const double kInf = std::numeric_limits<double>::infinity();
    // Each input is given as a hexadecimal floating literal, so its exact bits do not depend on
    // any decimal reading. The seven-digit column rounds to seven significant digits and then pads
    // fixed-range values with zeros; for example, 16777216 becomes 16777220.
    const struct {
        double value;
        const char* fifteen;
        const char* seven;
    } cases[] = {
        {0x0p+0, "0", "0"},
        {-0x0p+0, "0", "0"},
        {0x0.0000000000001p-1022, "4.94065645841247E-324", "4.940656E-324"},
        {-0x0.0000000000001p-1022, "-4.94065645841247E-324", "-4.940656E-324"},
        {0x0.fffffffffffffp-1022, "2.2250738585072E-308", "2.225074E-308"},
        {0x1p-1022, "2.2250738585072E-308", "2.225074E-308"},
        {0x0.012688b70e62bp-1022, "9.99999999999997E-311", "1E-310"},
        {-0x0.00000000009c3p-1022, "-1.23467004895728E-320", "-1.23467E-320"},
        {0x1.7e43c8800759cp+996, "1E300", "1E300"},
        {-0x1.7e43c8800759cp+996, "-1E300", "-1E300"},
        {0x1.fffffffffffbp+1023, "1.7976931348623E308", "1.797693E308"},
        {0x1.1ccf385ebc8ap+1023, "1E308", "1E308"},
        {0x1.56e1fc2f8f359p-997, "1E-300", "1E-300"},
        {0x1.999999999999ap-4, "0.1", "0.1"},
        {0x1.999999999999ap-3, "0.2", "0.2"},
        {0x1.3333333333334p-2, "0.3", "0.3"},
        {0x1.5555555555555p-2, "0.333333333333333", "0.3333333"},
        {0x1.5555555555555p-1, "0.666666666666667", "0.6666667"},
        {-0x1.5555555555555p-1, "-0.666666666666667", "-0.6666667"},
        {0x1.921fb54442d18p+1, "3.14159265358979", "3.141593"},
        {0x1.5bf0a8b145769p+1, "2.71828182845905", "2.718282"},
        {0x1.c12218377de4p+46, "123456789012345", "123456800000000"},
        {0x1.18b54f22aebp+50, "1.23456789012346E15", "1.234568E15"},
        {0x1.c6bf52633fffbp+49, "999999999999999", "1E15"},
        {0x1.c6bf52633fffcp+49, "1E15", "1E15"},
        {0x1.c6bf52633fffdp+49, "1E15", "1E15"},
        {0x1.6bcc41e8ffffdp+46, "100000000000000", "100000000000000"},
        {0x1.c12218377de2p+46, "123456789012345", "123456800000000"},
        {0x1.c12218377de6p+46, "123456789012346", "123456800000000"},
        {-0x1.c12218377de2p+46, "-123456789012345", "-123456800000000"},
        {0x1.f9add3746f652p-4, "0.123456789012345", "0.1234568"},
        {0x1.0000000000001p+0, "1", "1"},
        {0x1.fffffffffffffp-1, "1", "1"},
        {0x1.3fffffffffffdp+3, "9.99999999999999", "10"},
        {0x1.3fffffffffffep+3, "10", "10"},
        {0x1.6bcc41e9p+46, "100000000000000", "100000000000000"},
        {0x1.c6bf52634p+49, "1E15", "1E15"},
        {-0x1.c6bf52634p+49, "-1E15", "-1E15"},
        {0x1.1c37937e08p+53, "1E16", "1E16"},
        {0x1.b1ae4d6e2ef5p+69, "1E21", "1E21"},
        {0x1.0f0cf064dd592p+73, "1E22", "1E22"},
        {0x1.52d02c7e14af6p+76, "1E23", "1E23"},
        {0x1.4f8b588e368f1p-17, "0.00001", "0.00001"},
        {0x1.4f8b588e368b5p-17, "9.9999999999999E-6", "0.00001"},
        {0x1.0c6f7a0b5ed8dp-20, "1E-6", "1E-6"},
        {-0x1.0c6f7a0b5ed8dp-22, "-2.5E-7", "-2.5E-7"},
        {0x1.9p+6, "100", "100"},
        {0x1.8p+0, "1.5", "1.5"},
        {0x1.4p+1, "2.5", "2.5"},
        {0x1p-1, "0.5", "0.5"},
        {-0x1p-1, "-0.5", "-0.5"},
        {0x1.249ad2594c37dp+332, "1E100", "1E100"},
        {0x1.edd2f1a9fbe77p+6, "123.456", "123.456"},
        {-0x1.edd2f1a9fbe77p+6, "-123.456", "-123.456"},
        {0x1.1666666666666p+2, "4.35", "4.35"},
        {0x1.eb851eb851eb8p-7, "0.015", "0.015"},
        {0x1.34ap+10, "1234.5", "1234.5"},
        {0x1.3333333333333p-2, "0.3", "0.3"},
        {0x1.cp+2, "7", "7"},
        {-0x1.cp+2, "-7", "-7"},
        {0x1.4f8b588e368fp-17, "0.00001", "0.00001"},
        {0x1.78c29dccccccdp+23, "12345678.9", "12345680"},
        {0x1.3333333333334p-2, "0.3", "0.3"},
        {0x1.0147ae147ae14p+0, "1.005", "1.005"},
        {0x1.5666666666666p+1, "2.675", "2.675"},
        {0x1.7333333333333p+0, "1.45", "1.45"},
        {0x1.1p+3, "8.5", "8.5"},
        {0x1p-3, "0.125", "0.125"},
        {0x1.ad7f29abcaf48p-24, "1E-7", "1E-7"},
        {0x1.a36e2eb1c432dp-15, "0.00005", "0.00005"},
        {0x1.a36e2eb1c432bp-15, "0.00005", "0.00005"},
        {0x1.0aaaaaaaaaaa6p+5, "33.3333333333333", "33.33333"},
        {kNaN, "NAN", "NAN"},
        {kInf, "INF", "INF"},
        {-kInf, "-INF", "-INF"},
        {0x1.99999ap-4, "0.100000001490116", "0.1"},
        {0x1p+24, "16777216", "16777220"},
        {0x1.fffffep+127, "3.40282346638529E38", "3.402823E38"},
        {0x1p-126, "1.17549435082229E-38", "1.175494E-38"},
        {0x1p-149, "1.40129846432482E-45", "1.401298E-45"},
        {0x1.555556p-2, "0.333333343267441", "0.3333333"},
        {0x1.2d6878p+20, "1234567.5", "1234568"},
        {0x1.2d6888p+20, "1234568.5", "1234569"},
        {0x1.f9adc8fb86f48p-4, "0.12345675", "0.1234568"},
        {0x1.312cffp+23, "9999999.5", "10000000"},
        {0x1.869ffeb851eb8p+16, "99999.995", "99999.99"},
        {0x1.000001ad7f29bp+0, "1.0000001", "1"},
        {0x1.3c45c597cdb85p+956, "7.52484198408246E287", "7.524842E287"},
        {0x1.3c45c597cdb85p-21, "5.89103524162703E-7", "5.891035E-7"},
        {0x1.fc32026e8cb6bp+161, "5.80256512136222E48", "5.802565E48"},
        {0x1.fc32026e8cb6bp-20, "1.89317520561386E-6", "1.893175E-6"},
        {0x1.647b64b7378a8p+164, "3.25624396743488E49", "3.256244E49"},
        {0x1.647b64b7378a8p-19, "2.65599791369951E-6", "2.655998E-6"},
        {0x1.021c076e5cbeep-216, "9.57381301885593E-66", "9.573813E-66"},
        {0x1.021c076e5cbeep-18, "3.8461310921554E-6", "3.846131E-6"},
        {0x1.dfc0a4632380ep+210, "3.0837302299886E63", "3.08373E63"},
        {0x1.dfc0a4632380ep-17, "0.0000142977389201681", "0.00001429774"},
        {0x1.999dd13c5d23dp-951, "8.40642945841893E-287", "8.406429E-287"},
        {0x1.999dd13c5d23dp-16, "0.0000244150444230365", "0.00002441504"},
        {0x1.8fe3322f77cd7p-618, "1.43602012507289E-186", "1.43602E-186"},
        {0x1.8fe3322f77cd7p-15, "0.000047670302929731", "0.0000476703"},
        {-0x1.07526a3ef53b5p+319, "-1.09853952465456E96", "-1.09854E96"},
        {-0x1.07526a3ef53b5p-14, "-0.000062780841275269", "-0.00006278084"},
        {-0x1.2d1f2dde565dbp-693, "-2.86230051165797E-209", "-2.862301E-209"},
        {-0x1.2d1f2dde565dbp-13, "-0.000143586060356067", "-0.0001435861"},
        {-0x1.d0dcb514832fp-945, "-6.10574001027746E-285", "-6.10574E-285"},
        {-0x1.d0dcb514832fp-12, "-0.000443327081740815", "-0.0004433271"},
        {-0x1.d2768392c18d5p-853, "-3.03382749755563E-257", "-3.033827E-257"},
        {-0x1.d2768392c18d5p-11, "-0.000889707460687085", "-0.0008897075"},
        {-0x1.46164e999b276p+204, "-3.27501141208489E61", "-3.275011E61"},
        {-0x1.46164e999b276p-10, "-0.00124392370926354", "-0.001243924"},
        {-0x1.750372a20b073p+91, "-3.60756489936771E27", "-3.607565E27"},
        {-0x1.750372a20b073p-9, "-0.00284586691215876", "-0.002845867"},
        {0x1.c1f53362a27a8p-316, "1.31659804039182E-95", "1.316598E-95"},
        {0x1.c1f53362a27a8p-8, "0.00686581139110302", "0.006865811"},
        {0x1.9829faae522ecp+85, "6.16799969594673E25", "6.168E25"},
        {0x1.9829faae522ecp-7, "0.0124561761882815", "0.01245618"},
        {0x1.aa2c34a6e1fc6p+463, "3.96491271553048E139", "3.964913E139"},
        {0x1.aa2c34a6e1fc6p-6, "0.0260115160158703", "0.02601152"},
        {0x1.88d53c9cf7089p-253, "1.06017863223819E-76", "1.060179E-76"},
        {0x1.88d53c9cf7089p-5, "0.0479532417154767", "0.04795324"},
        {0x1.89bcffae90289p+953, "1.17099094903145E287", "1.170991E287"},
        {0x1.89bcffae90289p-4, "0.0961275088857382", "0.09612751"},
        {0x1.cb066e12ef2f4p+346, "2.57024773135476E104", "2.570248E104"},
        {0x1.cb066e12ef2f4p-3, "0.224133357956724", "0.2241334"},
        {-0x1.b56f824a2f872p+220, "-2.87920897364011E66", "-2.879209E66"},
        {-0x1.b56f824a2f872p-2, "-0.427183185365613", "-0.4271832"},
        {0x1.11106d80f536bp+931, "1.93620223626891E280", "1.936202E280"},
        {0x1.11106d80f536bp-1, "0.533328458778312", "0.5333285"},
        {-0x1.b9965da799dep-981, "-8.44016483529655E-296", "-8.440165E-296"},
        {-0x1.b9965da799dep+0, "-1.724950650614", "-1.724951"},
        {-0x1.9b9992a4fd87ep+26, "-107898442.577974", "-107898400"},
        {-0x1.9b9992a4fd87ep+1, "-3.21562417083902", "-3.215624"},
        {0x1.1bb0c90537616p+307, "2.88943945896448E92", "2.889439E92"},
        {0x1.1bb0c90537616p+2, "4.43266511449248", "4.432665"},
        {0x1.b3d8c351ee13bp+399, "2.19817415293717E120", "2.198174E120"},
        {0x1.b3d8c351ee13bp+3, "13.6202103233523", "13.62021"},
        {0x1.b34db98c5e7d1p+643, "6.20639650823135E193", "6.206397E193"},
        {0x1.b34db98c5e7d1p+4, "27.2064757807892", "27.20648"},
        {-0x1.54e62074988cdp+336, "-1.86407859423358E101", "-1.864079E101"},
        {-0x1.54e62074988cdp+5, "-42.6123665913634", "-42.61237"},
        {-0x1.b40a940e28a4p-326, "-1.2459743317949E-98", "-1.245974E-98"},
        {-0x1.b40a940e28a4p+6, "-109.010330411177", "-109.0103"},
        {0x1.565cf11ce6dbfp-535, "1.18904761559509E-161", "1.189048E-161"},
        {0x1.565cf11ce6dbfp+7, "171.181527045423", "171.1815"},
        {0x1.8aab6f31e7888p-786, "3.78806297482753E-237", "3.788063E-237"},
        {0x1.8aab6f31e7888p+8, "394.669665450122", "394.6697"},
        {0x1.dae1e47140251p+278, "9.00917236730701E83", "9.009172E83"},
        {0x1.dae1e47140251p+9, "949.764784008332", "949.7648"},
        {0x1.efa6c407e45f5p+675, "3.03517313990988E203", "3.035173E203"},
        {0x1.efa6c407e45f5p+10, "1982.60571477224", "1982.606"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fifteen);
        EXPECT_EQ(FloatToStr(c.value, '.'), c.fifteen);
        EXPECT_EQ(FloatToStr(c.value, '.', 7), c.seven);
        // FloatToChars writes into a caller buffer of kFloatToCharsSize chars, and its result
        // bounds the written text; that text must equal FloatToStr's output.
        char text[kFloatToCharsSize];
        EXPECT_EQ(std::string(text, FloatToChars(text, c.value, '.')), c.fifteen);
        std::string comma = c.fifteen;
        // With a comma separator, the same text is expected with only the decimal mark replaced.
        std::replace(comma.begin(), comma.end(), '.', ',');
        EXPECT_EQ(FloatToStr(c.value, ','), comma);
        // What a file holds reads back to the value it was written from, to 15 digits.
        if (std::isfinite(c.value)) {
            EXPECT_EQ(FloatToStr(FileStrToFloat(c.fifteen), '.'), c.fifteen);
        }
    }
}

// What a file's number text is read as, accepted or refused as the reading always did: a
// sign, "." or ",", an exponent, INF and NAN, blanks and control characters around it;
// values below the smallest denormal read as zero, values above the largest double fail.
TEST(Conversions, FileNumberTextReadsAsBefore)
{
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const double kInf = std::numeric_limits<double>::infinity();
    // Results are compared by bits, so -0 is told apart from 0. Half the smallest denormal is
    // about 2.47e-324, so 2.4e-324 reads as zero and 2.5e-324 reads as that denormal.
    // 9007199254740993 lies exactly halfway between two doubles and reads as the one with the even
    // last bit.
    const struct {
        const char* text;
        bool accepted;
        double value;
    } cases[] = {
        {"0", true, 0x0p+0},
        {"-0", true, -0x0p+0},
        {"1.5", true, 0x1.8p+0},
        {"1,5", true, 0x1.8p+0},
        {" 1.5 ", true, 0x1.8p+0},
        {"\t-2,25\r", true, -0x1.2p+1},
        {"+1.5", true, 0x1.8p+0},
        {"-1,5e3", true, -0x1.77p+10},
        {"1.", true, 0x1p+0},
        {".5", true, 0x1p-1},
        {",5", true, 0x1p-1},
        {"1,", true, 0x1p+0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"1E-3", true, 0x1.0624dd2f1a9fcp-10},
        {"1e+05", true, 0x1.86ap+16},
        {"1.5.5", false, 0},
        {"1,5,5", false, 0},
        {"1.5,5", false, 0},
        {"INF", true, kInf},
        {"-inf", true, -kInf},
        {"+Inf", true, kInf},
        {"nan", true, kNaN},
        {"NaN", true, kNaN},
        {"-NAN", true, kNaN},
        {"infinity", false, 0},
        {"1e400", false, 0},
        {"-1e400", false, 0},
        {"1e-400", true, 0x0p+0},
        {"4.9e-324", true, 0x0.0000000000001p-1022},
        {"2.4e-324", true, 0x0p+0},
        {"2.5e-324", true, 0x0.0000000000001p-1022},
        {"1e-310", true, 0x0.012688b70e62bp-1022},
        {"0x10", false, 0},
        {"1_0", false, 0},
        {"", false, 0},
        {" ", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {".", false, 0},
        {"1 2", false, 0},
        {"1d", false, 0},
        {"e5", false, 0},
        {"--1", false, 0},
        {"+-1", false, 0},
        {"123456789012345678901234567890", true, 0x1.8ee90ff6c373ep+96},
        {"0.000000000000000000000000000000000000000000001", true, 0x1.6d601ad376ab9p-150},
        {"1.7976931348623157e308", true, 0x1.fffffffffffffp+1023},
        {"9007199254740993", true, 0x1p+53},
        {"0.1000000000000000055511151231257827", true, 0x1.999999999999ap-4},
        {"2.2250738585072011e-308", true, 0x0.fffffffffffffp-1022},
        {"00012", true, 0x1.8p+3},
        {"1e0000000000000000000000001", true, 0x1.4p+3},
        {"1e-99999999999", true, 0x0p+0},
        {"12345.678e-2", true, 0x1.edd3be22e5de1p+6},
        {"Null", false, 0},
        {"1.#INF", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Refused rows skip the value check, so the seed here only fills the variable; ASSERT_EQ
        // stops the loop at the first acceptance mismatch.
        double value = 12345;
        ASSERT_EQ(TryFileStrToFloat(c.text, value), c.accepted);
        if (!c.accepted)
            continue;
        // Any NaN passes, whatever its sign or payload, because "-NAN" is read as a NaN too.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(value));
        else
            EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(c.value));
    }
}

// A file's number goes straight to std::from_chars when it is plain, before the general
// reader. Whatever the text, the two together answer what the general reader alone answers:
// the same acceptance and the same bits; and what the plain path takes, the general reader
// takes with the same bits. The texts: a table of the forms a file may hold (either decimal
// point, signs, exponents, blanks, the words of missing points, malformed numbers), then a
// sweep of texts made of those parts at random, with a stray character now and then.
TEST(Conversions, PlainAndGeneralFileNumberReadersAgree)
{
    // Hand-picked texts come first; they include an embedded NUL and a non-ASCII byte next to a
    // digit.
    std::vector<std::string> texts = {
        "0",
        "-0",
        "7",
        "-7",
        "1.5",
        "-1.5",
        "1,5",
        "-1,5",
        "1.",
        "1,",
        ".5",
        ",5",
        "-.5",
        "-,5",
        "+1",
        "+1.5",
        "+-1",
        "-+1",
        "--1",
        " 1",
        "1 ",
        "\t-2,25\r",
        "1 2",
        "1e5",
        "1E5",
        "1e+5",
        "1e-5",
        "1,5e3",
        "-1.5E-3",
        "1e",
        "1e+",
        "1e-",
        "e5",
        "1e5.5",
        "1e5,5",
        "1.5.5",
        "1,5,5",
        "1.5,5",
        "1,234.5",
        "00012",
        "0.000000000000000000000000000000000000000000001",
        "123456789012345678901234567890",
        "4.9e-324",
        "2.4e-324",
        "2.5e-324",
        "1e-400",
        "1e400",
        "-1e400",
        "1.7976931348623157e308",
        "1.79769313486232E308",
        "-1,79769313486232e+308",
        "1.79769313486233E308",
        "Null",
        "null",
        "NULL",
        "Empty",
        "empty",
        "NAN",
        "nan",
        "-NaN",
        "INF",
        "-inf",
        "+Inf",
        "infinity",
        "nan(1)",
        "1.#INF",
        "0x10",
        "0X1p3",
        "1_0",
        "1d",
        "",
        " ",
        "-",
        "+",
        ".",
        ",",
        "-.",
        std::string("1\0", 2),
        "\xA0"
        "1",
        "1\xA0",
    };
    // A fixed seed makes the random sweep repeat exactly from run to run.
    std::mt19937 random(55);
    const auto pick = [&random](std::size_t count) { return std::size_t(random() % count); };
    // Writes up to `most` digits, and possibly none, so integer or fraction parts can come out
    // empty, as in ".5" or "1.".
    const auto digits = [&](std::size_t most) {
        std::string text;
        for (std::size_t n = pick(most + 1); n > 0; --n)
            text += char('0' + pick(10));
        return text;
    };
    // The repeated empty entries make unsigned text the most common; the doubled signs and the
    // ".," entry produce malformed numbers.
    const char* const signs[] = {"", "", "", "-", "+", "--", "+-"};
    const char* const points[] = {"", ".", ".", ",", ",", ".,"};
    const char* const exponents[] = {"", "", "e", "E", "e+", "E-", "e-"};
    const char* const words[] = {"Null", "Empty", "nan", "INF", "-inf", "Nul", "Emptyx"};
    const char strays[] = " \t.,eE+-x0N";
    for (int i = 0; i < 200000; ++i) {
        // One text in fifty is a bare word, some near-misses of the accepted words.
        if (pick(50) == 0) {
            texts.push_back(words[pick(std::size(words))]);
            continue;
        }
        std::string text = pick(20) == 0 ? " " : "";
        text += signs[pick(std::size(signs))];
        // One time in four a part runs up to 25 digits, past what a double can hold exactly.
        text += digits(pick(4) == 0 ? 25 : 6);
        text += points[pick(std::size(points))];
        text += digits(pick(4) == 0 ? 25 : 8);
        // An exponent marker may get zero digits, which gives refused forms like "1e" or "1E-".
        if (const std::string exponent = exponents[pick(std::size(exponents))]; !exponent.empty())
            text += exponent + digits(pick(8) == 0 ? 5 : 3);
        if (pick(20) == 0)
            text += pick(2) == 0 ? " " : "\r";
        if (pick(10) == 0)
            text.insert(pick(text.size() + 1), 1, strays[pick(std::size(strays) - 1)]);
        texts.push_back(text);
    }
    constexpr double kUntouched = 12345;
    const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
    int plainTaken = 0, generalOnly = 0;
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        double general = kUntouched, either = kUntouched, plain = kUntouched;
        // The general reader is the reference, and the combined reader must match both its answer
        // and its bits, seed included when it refuses.
        const bool accepted = TryGeneralFileFloat(text, general);
        ASSERT_EQ(TryFileStrToFloat(text, either), accepted);
        ASSERT_EQ(bits(either), bits(general));
        // Whatever the plain reader takes, the general reader must take with the same bits; when
        // it declines, it must not touch its output.
        if (TryPlainFileFloat(text, plain)) {
            ++plainTaken;
            ASSERT_TRUE(accepted);
            ASSERT_EQ(bits(plain), bits(general));
        } else {
            ASSERT_EQ(bits(plain), bits(kUntouched));
            // Counts texts that only the general reader handled, adding one for each accepted
            // text.
            generalOnly += accepted;
        }
    }
    // Both paths had their share of the texts, so neither agreed by never being asked.
    EXPECT_GT(plainTaken, 20000);
    // The random mix is expected to send more than 20000 texts down each path, so neither path
    // passes by never being used.
    EXPECT_GT(generalOnly, 20000);
}

TEST(Conversions, IntegerText)
{
    // The 64-bit minimum is written as minus the maximum minus one, since its magnitude has no
    // positive literal.
    EXPECT_EQ(IntToStr(-9223372036854775807LL - 1), "-9223372036854775808");
    // Accepted forms include blanks around the number, a plus sign, minus zero, leading zeros and
    // both ends of the 32-bit range.
    const std::pair<const char*, int> valid[] = {
        {"  42 ", 42}, {"+7", 7}, {"-0", 0}, {"-2147483648", -2147483647 - 1}, {"2147483647", 2147483647}, {"007", 7},
    };
    for (const auto& [text, expected] : valid)
        EXPECT_EQ(StrToInt(text), expected) << text;

    for (const char* text :
         {"", "+", "-", "2147483648", "-2147483649", "99999999999999999999", "1.0", "0x10", "1 2", "+-5", "12a"}) {
        int value = 7;
        EXPECT_FALSE(TryStrToInt(text, value)) << text;
        EXPECT_EQ(value, 7);
    }
    // The integer error quotes the text just as the floating point error does.
    try {
        StrToInt("abc");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'abc' is not a valid integer value");
    }
}
