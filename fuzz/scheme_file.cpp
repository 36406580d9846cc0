// Scheme files as a theme panel's scheme rows read them (rows matched by their exact title),
// first as pre-defined, then as user schemes; every scheme read is applied to a check box
// preview and the user schemes are written back as a scheme file.

#include "fuzz/FuzzSupport.h"

#include "components/iCheckBox.h"
#include "components/iClasses.h"
#include "editors/componentform/iComponentEditorThemePanel.h"
#include "editors/componentform/iThemeSchemes.h"
#include "platform/gui/Forms.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartPlatform();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TForm form(nullptr);
    auto* preview = new TiCheckBox(&form);
    TiThemeSchemes schemes;
    for (const TClassInfo* schemeClass :
         {&TiPravixSchemeList::StaticClassInfo(), &TiUserSchemeList::StaticClassInfo()}) {
        TiXMLMemoryStream stream;
        stream.WriteBuffer(AsText(data, size));
        stream.SetPosition(0);
        ExpectingLibraryErrors([&] { schemes.Load(stream, *schemeClass); });
    }
    for (int row = 0; row < kThemeRowCount; ++row) {
        const TStringList& list = *schemes.Row(row).List;
        for (int i = 0; i < list.Count(); ++i) {
            const auto& scheme = static_cast<const TStringList&>(*list.GetObject(i));
            std::string name;
            std::string value;
            for (int line = 0; line < scheme.Count(); ++line) {
                TiComponentEditorThemePanel::SeparateNameValue(scheme.Get(line), name, value);
                ExpectingLibraryErrors([&] { TiComponentEditorThemePanel::SetProperty(preview, name, value); });
            }
        }
        TiXMLMemoryStream written;
        ExpectingLibraryErrors([&] { TiThemeSchemes::SaveSchemeType(written, list, schemes.Row(row).Title); });
    }
    return 0;
}
