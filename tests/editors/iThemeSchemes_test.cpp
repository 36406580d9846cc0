// The scheme rows as a value: a scheme file is read into the rows of its titles, its user
// schemes are written back as they were read, and a value the file cannot hold fails the save.

#include "editors/componentform/iThemeSchemes.h"

#include "components/iClasses.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each line gets a CR LF ending, so the input text and the expected Save output use the same line
// breaks; an empty list gives an empty string.
std::string Lines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

// Two scheme types: "Color Scheme" with the scheme Sea of two properties, and "color scheme",
// which differs only in letter case and holds the empty scheme Other. The tests rely on no row
// taking the second one.
const std::string kFile = Lines({"<SchemeTypes>",
                                 "<SchemeType>",
                                 "<Name>Color Scheme</Name>",
                                 "<Scheme>",
                                 "<Name>Sea</Name>",
                                 "<Properties>",
                                 "<Font.Color>8388608</Font.Color>",
                                 "<Caption>Deep</Caption>",
                                 "</Properties>",
                                 "</Scheme>",
                                 "</SchemeType>",
                                 "<SchemeType>",
                                 "<Name>color scheme</Name>",
                                 "<Scheme>",
                                 "<Name>Other</Name>",
                                 "<Properties>",
                                 "</Properties>",
                                 "</Scheme>",
                                 "</SchemeType>",
                                 "</SchemeTypes>"});

// The stream is rewound to position 0 after writing, so the read starts at the first byte.
// schemeClass decides what the read schemes become: user schemes, which Save writes back, or
// predefined ones, which it skips.
void Load(TiThemeSchemes& schemes, const std::string& text, const TClassInfo& schemeClass)
{
    TiXMLMemoryStream stream;
    stream.WriteBuffer(text);
    stream.SetPosition(0);
    schemes.Load(stream, schemeClass);
}

TEST(ThemeSchemes, UserSchemesOfKnownTitlesReadAndWriteBackAsTheyWere)
{
    TiThemeSchemes schemes;
    Load(schemes, kFile, TiUserSchemeList::StaticClassInfo());
    // Row 1 is the row Sea lands in. Its List maps each scheme name to an object holding one "Name
    // = value" line per property.
    const TStringList& colors = *schemes.Row(1).List;
    ASSERT_EQ(colors.Count(), 1) << "a title that differs in letter case is no row's";
    EXPECT_EQ(colors.Get(0), "Sea");
    EXPECT_TRUE(IsUserScheme(colors.GetObject(0)));
    const auto& sea = static_cast<const TStringList&>(*colors.GetObject(0));
    EXPECT_EQ(sea.Get(0), "Font.Color = 8388608");
    EXPECT_EQ(sea.Get(1), "Caption = Deep");

    TiXMLMemoryStream written;
    schemes.Save(written);
    // The shown rows only, each under its title; the other shown row has no schemes.
    EXPECT_EQ(std::string(written.Bytes()),
              Lines({"<SchemeTypes>", "<SchemeType>", "<Name>Preset Scheme</Name>", "</SchemeType>", "<SchemeType>",
                     "<Name>Color Scheme</Name>", "<Scheme>", "<Name>Sea</Name>", "<Properties>",
                     "<Font.Color>8388608</Font.Color>", "<Caption>Deep</Caption>", "</Properties>", "</Scheme>",
                     "</SchemeType>", "</SchemeTypes>"}));
}

TEST(ThemeSchemes, PredefinedSchemesAreReadButNeverWritten)
{
    TiThemeSchemes schemes;
    // Read with the predefined class, Sea is still listed under row 1, but IsUserScheme is false.
    Load(schemes, kFile, TiPravixSchemeList::StaticClassInfo());
    ASSERT_EQ(schemes.Row(1).List->Count(), 1);
    EXPECT_FALSE(IsUserScheme(schemes.Row(1).List->GetObject(0)));
    TiXMLMemoryStream written;
    schemes.Save(written);
    // Only the scheme's name is checked for absence; titles may still be written.
    EXPECT_EQ(std::string(written.Bytes()).find("Sea"), std::string::npos);
}

TEST(ThemeSchemes, MalformedFileKeepsWhatWasReadBeforeTheFault)
{
    TiThemeSchemes schemes;
    // cut keeps everything before the second SchemeType, so the first type is complete. It then
    // adds an unknown element and no closing tags, and the reader meets that element where it
    // expects another type or the end.
    const std::string cut = kFile.substr(0, kFile.find("<SchemeType>\r\n<Name>color")) + "<Oops>\r\n";
    try {
        Load(schemes, cut, TiUserSchemeList::StaticClassInfo());
        ADD_FAILURE() << "a piece out of place is an error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Error Loading Scheme. XML File Malformed");
    }
    // Sea, read before the fault, is still in row 1 after the exception leaves Load.
    EXPECT_EQ(schemes.Row(1).List->Count(), 1);
}

TEST(ThemeSchemes, ValueTheFileCannotHoldFailsTheSave)
{
    // One value holds a '<' that would open an element. The other holds a line break that would
    // split the one-line element.
    for (const char* value : {"a<b", "two\r\nlines"}) {
        SCOPED_TRACE(value);
        TiThemeSchemes schemes;
        auto* scheme = new TiUserSchemeList();
        scheme->Add(SchemeLine("Caption", value));
        // The scheme is put in directly rather than read, so Save meets the bad value as it is.
        schemes.Row(1).List->AddObject("Bad", scheme);
        TiXMLMemoryStream written;
        // Save throws instead of writing text that would not read back as the same value.
        EXPECT_THROW(schemes.Save(written), Exception);
    }
}

}  // namespace
