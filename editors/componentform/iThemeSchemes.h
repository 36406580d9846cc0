#pragma once
// The scheme rows of a theme panel as a value: per row its title, whether it shows, and its
// schemes (named lists of "path = value" lines), together with the reader and the writer of
// the scheme files. Nothing here draws or asks: the theme panel shows the rows, and its
// maintenance form reorders them.
//
//     TiThemeSchemes schemes;
//     schemes.Row(1).Title = "Color Scheme";
//     schemes.Load(stream, TiUserSchemeList::StaticClassInfo());   // the rows of known titles
//     schemes.Save(written);                                          // the user schemes only
//
// A scheme file has one element per line, CR LF, no declaration, no indentation, no escaping,
// at most 255 characters a line:
//
//     <SchemeTypes>
//     <SchemeType>
//     <Name>Color Scheme</Name>
//     <Scheme>
//     <Name>Sea</Name>
//     <Properties>
//     <Font.Color>8388608</Font.Color>
//     </Properties>
//     </Scheme>
//     </SchemeType>
//     </SchemeTypes>

#include "editors/EditorsLayer.h"

#include "platform/core/StringList.h"

#include <array>
#include <memory>
#include <string>

class TClassInfo;
class TiXMLMemoryStream;

constexpr int kThemeRowCount = 5;

// A scheme the user stored (the user file's), as against a pre-defined one.
bool IsUserScheme(const TObject* scheme);
// A scheme's line: "path = value".
std::string SchemeLine(const std::string& name, const std::string& value);

struct TiThemeSchemeRow {
    std::string Title;
    bool Show = true;
    // The scheme names with their schemes, which the list owns.
    std::unique_ptr<TStringList> List = std::make_unique<TStringList>(true);
};

class TiThemeSchemes {
public:
    // The rows "Preset Scheme" and "Color Scheme" shown, "Scheme3" to "Scheme5" hidden, all
    // empty.
    TiThemeSchemes();

    TiThemeSchemeRow& Row(int row) { return m_rows[row]; }
    const TiThemeSchemeRow& Row(int row) const { return m_rows[row]; }
    // The list of the row of exactly that title, or none.
    TStringList* ListByTitle(const std::string& title) const;
    // Frees every scheme of every row.
    void Clear();

    // Reads one file's schemes, as instances of schemeClass, into the rows whose title equals
    // the file's (case-sensitive); schemes of other titles are read past. A piece out of place
    // raises "Error Loading Scheme. XML File Malformed"; the schemes read before it stay.
    void Load(TiXMLMemoryStream& stream, const TClassInfo& schemeClass);
    // The user schemes of the shown rows as a whole file; a value the file cannot hold ("<", a
    // line break, a line over 255 characters) raises, and nothing is to be stored then.
    void Save(TiXMLMemoryStream& stream) const;
    // One row's user schemes under its title.
    static void SaveSchemeType(TiXMLMemoryStream& stream, const TStringList& list, const std::string& title);

private:
    std::array<TiThemeSchemeRow, kThemeRowCount> m_rows;
};

// What the maintenance form works on: the rows in use (the first SchemeCount), and the
// cleaning of every scheme, which needs the panel's preview.
class TiThemeSchemesOwner {
public:
    virtual ~TiThemeSchemesOwner() = default;
    virtual TiThemeSchemes& Schemes() = 0;
    virtual int SchemeCount() const = 0;
    virtual void CleanAllSchemes() = 0;
};
