/*
 * Reads and writes a theme panel's scheme rows in a line-per-element XML form through
 * TiXMLMemoryStream. Load walks SchemeTypes, SchemeType, Scheme and Properties, peeking at the
 * next piece to decide whether another element follows and checking each end tag with ExpectPiece.
 * Schemes under a title that no row has are read past and dropped. Save writes only rows with Show
 * set, and SaveSchemeType writes only user schemes. Each title, name, tag and value is checked
 * against the characters the reader could not return before it is written.
 */
#include "editors/componentform/iThemeSchemes.h"

#include "components/iClasses.h"
#include "components/iVCLComponent.h"
#include "platform/core/Assert.h"
#include "platform/core/Exceptions.h"

namespace {

const char* const kMalformed = "Error Loading Scheme. XML File Malformed";

// Consumes the next piece whatever it is, so after a mismatch the stream has moved past the bad
// piece.
void ExpectPiece(TiXMLMemoryStream& stream, const char* expected)
{
    std::string piece;
    stream.GetNextPiece(piece);
    if (piece != expected)
        throw Exception(kMalformed);
}

// The reader ends a value at the next "<" and a line at CR or LF, so such text would come
// back as something else or break the file for every later reader.
void CheckValue(const std::string& what, const std::string& text)
{
    if (text.find_first_of("<\r\n") != std::string::npos)
        throw Exception("The value of " + what + " holds \"<\" or a line break, which a scheme file cannot store.");
}

// A tag name ends at ">" or a blank, and "/" makes an end tag of it.
void CheckTagName(const std::string& name)
{
    if (name.find_first_of("<>/ \r\n") != std::string::npos)
        throw Exception("The property path " + name + " cannot be the name of a scheme file element.");
}

}  // namespace

// A null scheme is never a user scheme; a scheme of a class derived from TiUserSchemeList is one.
bool IsUserScheme(const TObject* scheme) { return scheme && scheme->InheritsFrom(TiUserSchemeList::StaticClassInfo()); }

// For example, ("Font.Color", "8388608") gives "Font.Color = 8388608", which SaveSchemeType later
// splits again into name and value.
std::string SchemeLine(const std::string& name, const std::string& value) { return name + " = " + value; }

TiThemeSchemes::TiThemeSchemes()
{
    constexpr const char* kTitles[kThemeRowCount] = {"Preset Scheme", "Color Scheme", "Scheme3", "Scheme4", "Scheme5"};
    for (int row = 0; row < kThemeRowCount; ++row) {
        m_rows[row].Title = kTitles[row];
        // Rows 0 and 1 are shown and rows 2 to 4 are hidden; hidden rows are left out by Save.
        m_rows[row].Show = row < 2;
    }
}

// The first row whose title equals the given text exactly, compared case-sensitively; null when
// none does.
TStringList* TiThemeSchemes::ListByTitle(const std::string& title) const
{
    for (const TiThemeSchemeRow& row : m_rows)
        if (row.Title == title)
            return row.List.get();
    return nullptr;
}

void TiThemeSchemes::Clear()
{
    // Each row's list owns its schemes, so clearing frees them.
    for (TiThemeSchemeRow& row : m_rows)
        row.List->Clear();
}

void TiThemeSchemes::Load(TiXMLMemoryStream& stream, const TClassInfo& schemeClass)
{
    std::string piece;
    std::string title;
    std::string name;
    std::string value;
    stream.GotoElementStart("SchemeTypes");
    // The loop peeks without consuming; the first piece that is not another SchemeType must be the
    // closing tag checked at the end.
    for (stream.PeekNextPiece(piece); piece == "SchemeType"; stream.PeekNextPiece(piece)) {
        stream.GotoElementStart("SchemeType");
        stream.GetElement("Name", title);
        // Null for a title no row has; that type's schemes are still parsed so the stream stays in
        // step.
        TStringList* list = ListByTitle(title);
        for (stream.PeekNextPiece(piece); piece == "Scheme"; stream.PeekNextPiece(piece)) {
            stream.GotoElementStart("Scheme");
            stream.GetElement("Name", name);
            TStringList* scheme = nullptr;
            if (list) {
                // The new scheme has no owner; the row's owning list takes it over once it is
                // added.
                scheme = dynamic_cast<TStringList*>(schemeClass.Create(nullptr));
                PRAVIX_ASSERT(scheme, "scheme classes are string lists");
                list->AddObject(name, scheme);
            }
            stream.GotoElementStart("Properties");
            // Each piece before the end tag is a property's tag name, and GetElement reads that
            // element with its value.
            for (stream.PeekNextPiece(piece); piece != "/Properties"; stream.PeekNextPiece(piece)) {
                stream.GetElement(piece, value);
                // An empty tag name is read but not kept, and nothing is kept when the type's
                // title is unknown.
                if (scheme && !piece.empty())
                    scheme->Add(SchemeLine(piece, value));
            }
            ExpectPiece(stream, "/Properties");
            // A scheme ends with both end tags in this order; anything else raises kMalformed, and
            // the schemes added so far stay in their rows.
            ExpectPiece(stream, "/Scheme");
        }
        ExpectPiece(stream, "/SchemeType");
    }
    ExpectPiece(stream, "/SchemeTypes");
}

void TiThemeSchemes::Save(TiXMLMemoryStream& stream) const
{
    stream.StartElement("SchemeTypes");
    for (const TiThemeSchemeRow& row : m_rows)
        if (row.Show)
            SaveSchemeType(stream, *row.List, row.Title);
    stream.EndElement("SchemeTypes");
}

void TiThemeSchemes::SaveSchemeType(TiXMLMemoryStream& stream, const TStringList& list, const std::string& title)
{
    std::string name;
    std::string value;
    stream.StartElement("SchemeType");
    // Titles are checked as values because they are written as element text.
    CheckValue("the scheme type " + title, title);
    stream.WriteElement("Name", title);
    for (int i = 0; i < list.Count(); ++i) {
        const auto* scheme = dynamic_cast<const TStringList*>(list.GetObject(i));
        // A predefined scheme, or an entry whose object is not a string list, gives no element at
        // all.
        if (!IsUserScheme(scheme))
            continue;
        stream.StartElement("Scheme");
        CheckValue("the scheme name " + list.Get(i), list.Get(i));
        stream.WriteElement("Name", list.Get(i));
        stream.StartElement("Properties");
        for (int line = 0; line < scheme->Count(); ++line) {
            // A line without a name, such as an empty line, is skipped below.
            TiVCLComponent::SeparateNameValue(scheme->Get(line), name, value);
            if (name.empty())
                continue;
            CheckTagName(name);
            // The checks run before the element is written; if one raises, the stream holds a
            // partial file, which must not be stored.
            CheckValue(name, value);
            stream.WriteElement(name, value);  // a line over 255 characters raises
        }
        stream.EndElement("Properties");
        stream.EndElement("Scheme");
    }
    stream.EndElement("SchemeType");
}
