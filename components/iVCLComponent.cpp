/*
 * Implements the library's base component, which binds OPC items to published properties, paints
 * over a captured picture of its parent when transparent, exports its picture as metafile, JPEG or
 * PNG, and loads colour schemes from XML. OPC data enters through the item manager's OnNewData
 * callback wired in the constructor, reaches OPCNewData, and is written by OPCSetProperty, which
 * walks published properties by dotted path and converts text by property kind. While that runs,
 * OPCOutputData refuses to send the same property back. Transparency works lazily: SetTransparent,
 * SetBounds and RepaintAll only mark a capture pending, and the next DrawBackGround takes it.
 * Themes are category lists that own scheme lists, and ApplyScheme feeds each stored "name =
 * value" line back through OPCSetProperty.
 */
#include "components/iVCLComponent.h"

#include "components/iClasses.h"
#include "platform/canvas/ImageCodecs.h"
#include "platform/canvas/Metafile.h"
#include "platform/core/Conversions.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Registry.h"
#include "platform/core/Scoped.h"
#include "platform/core/StrUtils.h"
#include "platform/core/Streams.h"
#include "platform/core/StringList.h"

#include <cstdint>
#include <filesystem>

// The two OPC events are listed here by name with their member pointers.
PRAVIX_PUBLISH(TiVCLComponent, Field("OnNewOPCData", &TiVCLComponent::OnNewOPCData),
               Field("OnBeforeNewOPCData", &TiVCLComponent::OnBeforeNewOPCData))

namespace {

// Checked before any painting, so a quality of 0 or 101 raises without producing a bitmap or file.
void CheckJPEGCompression(int compression)
{
    if (compression < 1 || compression > 100)
        throw Exception("Compression must be in the range of 1-100");
}

// PNG levels run 0..9; like the JPEG check, it runs before painting so a bad value writes nothing.
void CheckPNGCompression(int compression)
{
    if (compression < 0 || compression > 9)
        throw Exception("Compression must be in the range of 0-9");
}

void WriteBytes(const std::string& fileName, const TBytes& bytes)
{
    WriteFileBytes(fileName, bytes.data(), bytes.size());
}

TVariant ByteArrayOf(const TBytes& bytes) { return TVariant::ByteArray(bytes.data(), bytes.size()); }

// --- Property values from text ----------------------------------------------------------

// A decimal 32-bit integer; 0..4294967295 is taken too and wraps, as in property text, so
// colours sent unsigned arrive. Anything else raises EConvertError.
std::int64_t TextToOrdinal(const std::string& text)
{
    int value = 0;
    // The signed form is tried first, so "-5" returns -5 without reaching the unsigned path.
    if (TryStrToInt(text, value))
        return value;
    const std::string digits = Trim(text);
    // Only plain digit runs of at most ten characters qualify: "4294967295" fits in 0xFFFFFFFF
    // and, cast through uint32 to int32, becomes -1. "4294967296" fails the range check and falls
    // through.
    if (!digits.empty() && digits.size() <= 10 && digits.find_first_not_of("0123456789") == std::string::npos) {
        const unsigned long long big = std::stoull(digits);
        if (big <= 0xFFFFFFFFull)
            return std::int32_t(std::uint32_t(big));
    }
    // Reached only by text that failed both forms; the call is made for its error.
    return StrToInt(text);  // raises
}

// Matching "True" and "False" ignores case. For a two-valued enumeration, any text other than "0"
// becomes "1", so "2" or "yes" sets 1. Other enumerations get the text unchanged, and StrToInt
// raises on non-numbers.
std::string EnumerationText(const TTypeInfo& type, std::string text)
{
    if (SameText(text, "True"))
        text = "1";
    else if (SameText(text, "False"))
        text = "0";
    if (type.EnumCount() == 2 && text != "0")
        text = "1";
    return text;
}

// Writes the text into the property by its kind; the setter refuses enumeration ordinals out
// of range and masks sets. Kinds without a text form are left alone.
void SetPropertyFromText(TObject& object, const TPropInfo& p, const std::string& text)
{
    switch (p.Kind()) {
    case tkInteger:
    case tkSet: p.SetOrd(object, TextToOrdinal(text)); break;
    // A character property takes its numeric code; codes outside 0..255 are dropped silently,
    // while non-numeric text raises from StrToInt.
    case tkChar: {
        const int code = StrToInt(text);
        if (code >= 0 && code <= 255)
            p.SetOrd(object, code);
        break;
    }
    case tkEnumeration: p.SetOrd(object, StrToInt(EnumerationText(p.Type(), text))); break;
    case tkFloat: p.SetFloat(object, FileStrToFloat(text)); break;
    case tkString: p.SetString(object, text); break;
    default: break;
    }
}

// --- Themes -----------------------------------------------------------------------------

const char* const ThemesKey = "SOFTWARE\\Pravix\\Themes";
// Value names read under ThemesKey, one for the shipped themes and one for the user's.
const char* const PredefinedThemePathValue = "Pravix Defined Theme Path";
const char* const UserThemePathValue = "User Defined Theme Path";

std::string ReadThemePath(TRegistryRoot root, const char* valueName)
{
    // An empty string comes back when the key cannot be opened under that root; a stored value is
    // trimmed.
    const auto key = OpenKey(root, ThemesKey, false);
    return key ? Trim(key->ReadString(valueName)) : std::string();
}

std::string ThemePath(const char* valueName)
{
    // The machine-wide path is read first, and a non-empty per-user value replaces it.
    std::string path = ReadThemePath(HKEY_LOCAL_MACHINE, valueName);
    if (std::string user = ReadThemePath(HKEY_CURRENT_USER, valueName); !user.empty())
        path = user;
    // A separator is appended so a file name can follow directly: "Themes" becomes "Themes/". An
    // empty path stays empty, leaving later file names relative.
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '/';
    return path;
}

void ExpectPiece(TiXMLMemoryStream& stream, const char* expected)
{
    // Consumes the next piece and raises unless it is the expected closing tag; LoadAllThemes uses
    // it after each nested loop to check the structure.
    std::string piece;
    stream.GetNextPiece(piece);
    if (piece != expected)
        throw Exception("Error Loading Scheme. XML File Malformed");
}

}  // namespace

// --- Construction -------------------------------------------------------------------------

TiVCLComponent::TiVCLComponent(TComponent* owner)
    : TiComponent(owner),
      m_opcItemManager(std::make_unique<TiOPCItemManager>()),
      m_opcSpecialList(std::make_unique<TStringList>()),
      m_themeCategories(std::make_unique<TStringList>(true))
{
    // The manager's requests for design state, new data and property types are all routed to this
    // component's members.
    m_opcItemManager->OnGetDesigning = [this](TObject* sender, bool& designing) { DoIsDesigning(sender, designing); };
    m_opcItemManager->OnNewData = [this](TObject* sender) { OPCNewData(sender); };
    m_opcItemManager->OnGetDataType = [this](const std::string& path, TTypeKind& kind) { PropertyVarType(path, kind); };
    m_opcItemManager->Owner = this;
    m_timer.OnInternalTimer = [this] { InternalTimer(); };
}

TiVCLComponent::~TiVCLComponent()
{
    // From here on Lock and Unlock do nothing: nothing may wait for a dying component.
    Destroying();
    // Stopped so that no further timer callback reaches the component while its schemes are being
    // freed.
    m_timer.TimerStop();
    ClearAllSchemes();
}

// --- Lock and timer -------------------------------------------------------------------------

void TiVCLComponent::Lock()
{
    if (!IsDestroying())
        m_lock.lock();
}

void TiVCLComponent::Unlock()
{
    if (!IsDestroying())
        m_lock.unlock();
}

bool TiVCLComponent::GetTimerRunning() { return m_timer.GetTimerRunning(); }

void TiVCLComponent::TimerStart(int firstInterval, int interval) { m_timer.TimerStart(firstInterval, interval); }

void TiVCLComponent::TimerStop() { m_timer.TimerStop(); }

// The internal timer is surfaced as the OnInternalTimer event, with this component as sender.
void TiVCLComponent::InternalTimer() { OnInternalTimer(this); }

// --- Window notifications -------------------------------------------------------------------

void TiVCLComponent::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    try {
        TiComponent::MouseDown(button, shift, x, y);
    } catch (...) {
        // A press that a handler fails on ends here, so the window's button message completes
        // (its capture and release included) and the next press reaches the control as usual.
    }
}

void TiVCLComponent::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    try {
        TiComponent::MouseUp(button, shift, x, y);
    } catch (...) {
        // Dropped for the reason MouseDown gives.
    }
}

void TiVCLComponent::DblClick()
{
    try {
        TiComponent::DblClick();
    } catch (...) {
        // Dropped for the reason MouseDown gives.
    }
}

void TiVCLComponent::DoEnter(TWinControl* from)
{
    // The guard's destructor clears the flag on every exit, exceptions included, so the flag never
    // stays set after focus handling.
    struct UserInput {
        TiVCLComponent& c;
        ~UserInput() { c.SetInsideUserInput(false); }
    } userInput{*this};
    SetInsideUserInput(true);
    // iDoSetFocus sees the user-input flag set and runs before the base DoEnter.
    iDoSetFocus();
    TiComponent::DoEnter(from);
}

void TiVCLComponent::DoExit(TWinControl* to)
{
    {
        // The guard sits in an inner block, so the flag is already cleared when the base DoExit
        // runs.
        struct UserInput {
            TiVCLComponent& c;
            ~UserInput() { c.SetInsideUserInput(false); }
        } userInput{*this};
        SetInsideUserInput(true);
        // Focus moving to this same control does not count as losing it.
        if (to != this)
            iDoKillFocus();
    }
    TiComponent::DoExit(to);
}

bool TiVCLComponent::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos)
{
    return iMouseWheel(wheelDelta, shift, mousePos);
}

bool TiVCLComponent::WantsKey(int key) const
{
    // A copy is passed because iWantSpecialKey may change the key, and the caller's key must stay
    // as it was.
    int code = key;
    int result = 0;
    // iWantSpecialKey is not const, hence the cast. A nonzero result claims the key; otherwise the
    // base class decides.
    const_cast<TiVCLComponent*>(this)->iWantSpecialKey(code, result);
    return result != 0 || TiComponent::WantsKey(key);
}

void TiVCLComponent::ColorChanged() { BackGroundChange(); }

void TiVCLComponent::SetBounds(int left, int top, int width, int height)
{
    // Unchanged bounds return early, sparing a new capture and a background redraw.
    if (left == Left() && top == Top() && width == Width() && height == Height())
        return;
    TiComponent::SetBounds(left, top, width, height);
    // The capture and the back buffer take the new size when they are next painted.
    RequestTransparentCapture();
    BackGroundChange();
}

// --- Transparency -------------------------------------------------------------------------

void TiVCLComponent::SetTransparent(bool value)
{
    if (value == m_transparent)
        return;
    m_transparent = value;
    // Turning on marks a capture pending, so the next DrawBackGround grabs the parent. Turning off
    // frees the bitmap and drops any pending request.
    if (value) {
        if (!m_captureBitmap) {
            m_captureBitmap = std::make_unique<TBitmap>();
            RequestTransparentCapture();
        }
        RequestTransparentCapture();
    } else {
        m_captureBitmap.reset();
        m_capturePending = false;
    }
    BackGroundChange();
}

void TiVCLComponent::RequestTransparentCapture()
{
    // No-op when opaque or already pending, so many resizes or repaints before a paint cost a
    // single capture.
    if (!m_transparent || m_capturePending)
        return;
    m_capturePending = true;
    BackGroundChange();
}

// What lies beneath the control: the parent's picture, drawn here when the parent is one of
// the library's components (it draws without a window), otherwise as its window paints it.
// False while that window is not on screen and the capture is only its colour.
bool TiVCLComponent::CaptureParentBeneath()
{
    TCanvas& capture = m_captureBitmap->Canvas();
    TWinControl* parent = Parent();
    // A library parent draws without a window. It is painted whole into a bitmap of its own size
    // under its lock, so it is not changed mid-paint.
    if (auto* component = dynamic_cast<TiComponent*>(parent)) {
        TBitmap picture;
        picture.SetSize(component->Width(), component->Height());
        {
            TScopedLock<TiComponent> lock(*component);
            component->iPaintTo(picture.Canvas());
        }
        // The offset brings the part under this control to the origin: a control at (10,20) gets
        // the parent's pixel (10,20) at its (0,0).
        capture.Draw(-Left(), -Top(), picture);
        return true;
    }
    TBitmap beneath;
    const bool onScreen = GrabParentBeneath(*this, beneath);
    capture.Draw(0, 0, beneath);
    return onScreen;
}

void TiVCLComponent::GetTransparentBitmap()
{
    // Nothing to do unless a capture is pending and there is a bitmap to hold it.
    if (!m_capturePending || !m_captureBitmap)
        return;
    m_captureBitmap->SetSize(Width(), Height());
    if (Parent() && Width() > 0 && Height() > 0) {
        try {
            // The request stays pending when the parent's window is not on screen, so the next
            // paint tries again.
            m_capturePending = !CaptureParentBeneath();
            return;
        } catch (...) {
            // The parent could not be drawn; the background colour stands in until the next paint.
        }
    }
    // Reached with no parent, a zero size, or a parent that failed to draw; the capture becomes a
    // plain fill of the background colour.
    TCanvas& capture = m_captureBitmap->Canvas();
    capture.Brush().SetStyle(bsSolid);
    capture.Brush().SetColor(BackGroundColor());
    capture.FillRect(TRect{0, 0, Width(), Height()});
}

void TiVCLComponent::DrawBackGround(TCanvas& canvas, TColor color)
{
    // Set by iPaintToDC when asked to paint transparently, leaving whatever the target canvas
    // already holds.
    if (m_paintingWithoutBackground)
        return;
    if (!m_transparent) {
        TiComponent::DrawBackGround(canvas, color);
        return;
    }
    ResetBackGroundChange();
    // A missing bitmap is created with a capture pending, so the first transparent paint always
    // grabs the parent.
    if (!m_captureBitmap) {
        m_captureBitmap = std::make_unique<TBitmap>();
        m_capturePending = true;
    }
    GetTransparentBitmap();
    canvas.Draw(0, 0, *m_captureBitmap);
}

void TiVCLComponent::RepaintAll()
{
    TiComponent::RepaintAll();
    // A full repaint takes a fresh look beneath too, since the parent's picture may have changed.
    RequestTransparentCapture();
}

// --- OPC binding ----------------------------------------------------------------------------

int TiVCLComponent::OPCAddItem() { return m_opcItemManager->Add(); }
int TiVCLComponent::OPCItemCount() const { return m_opcItemManager->GetCount(); }
void TiVCLComponent::OPCRemoveAllItems() { m_opcItemManager->Clear(); }
void TiVCLComponent::OPCDeleteItem(int index) { m_opcItemManager->Delete(index); }
// Each per-item call goes through GetOPCItem, which passes the index straight to the manager
// without a range check of its own.
void TiVCLComponent::OPCItemActivate(int index) { GetOPCItem(index)->Activate(); }
void TiVCLComponent::OPCItemDeactivate(int index) { GetOPCItem(index)->Deactivate(); }
void TiVCLComponent::OPCItemUpdateResume(int index) { GetOPCItem(index)->UpdateResume(); }
void TiVCLComponent::OPCItemUpdateSuspend(int index) { GetOPCItem(index)->UpdateSuspend(); }
void TiVCLComponent::OPCItemLoaded(int index) { GetOPCItem(index)->Loaded(); }
TiOPCItem* TiVCLComponent::GetOPCItem(int index) const { return m_opcItemManager->GetItem(index); }

void TiVCLComponent::SetOPCItemData(int index, const TVariant& value) { GetOPCItem(index)->SetData(value); }

void TiVCLComponent::SetOPCItemComputerName(int index, const std::string& value)
{
    GetOPCItem(index)->SetComputerName(value);
}

void TiVCLComponent::SetOPCItemServerName(int index, const std::string& value)
{
    GetOPCItem(index)->SetServerName(value);
}

void TiVCLComponent::SetOPCItemItemName(int index, const std::string& value) { GetOPCItem(index)->SetItemName(value); }

void TiVCLComponent::SetOPCItemPropertyName(int index, const std::string& value)
{
    GetOPCItem(index)->SetPropertyName(value);
}

void TiVCLComponent::SetOPCItemAutoConnect(int index, bool value) { GetOPCItem(index)->SetAutoConnect(value); }
void TiVCLComponent::SetOPCItemUpdateRate(int index, int value) { GetOPCItem(index)->SetUpdateRate(value); }
std::string TiVCLComponent::GetOPCItemComputerName(int index) const { return GetOPCItem(index)->ComputerName(); }
std::string TiVCLComponent::GetOPCItemServerName(int index) const { return GetOPCItem(index)->ServerName(); }
std::string TiVCLComponent::GetOPCItemItemName(int index) const { return GetOPCItem(index)->ItemName(); }
std::string TiVCLComponent::GetOPCItemPropertyName(int index) const { return GetOPCItem(index)->PropertyName(); }
bool TiVCLComponent::GetOPCItemAutoConnect(int index) const { return GetOPCItem(index)->AutoConnect(); }
int TiVCLComponent::GetOPCItemUpdateRate(int index) const { return GetOPCItem(index)->UpdateRate(); }
TVariant TiVCLComponent::GetOPCItemData(int index) const { return GetOPCItem(index)->Data(); }
uint16_t TiVCLComponent::GetOPCItemQuality(int index) const { return GetOPCItem(index)->Quality(); }
TDateTime TiVCLComponent::GetOPCItemTimeStamp(int index) const { return GetOPCItem(index)->TimeStamp(); }

void TiVCLComponent::OPCSetProperty(TPersistent* object, const std::string& prefix, const std::string& propertyName,
                                    const TVariant& value)
{
    // A null object is allowed, as a settable sub-object property may hold none.
    if (!object)
        return;
    // A prefix of only blanks counts as none, so top-level names carry no leading dot.
    const bool hasPrefix = !Trim(prefix).empty();
    for (const TPropInfo* p : object->ClassInfo().Properties()) {
        // Properties without a setter are skipped, sub-objects included, so only sub-objects
        // behind settable properties are searched.
        if (!p->HasSetter())
            continue;
        // Nested names form dotted paths, such as "Font.Size" for Size inside the Font sub-object.
        const std::string path = hasPrefix ? prefix + "." + p->Name() : p->Name();
        if (p->Kind() == tkClass) {
            // Owned sub-objects only: a reference may lead to another component, or back here.
            if (p->IsOwnedObject())
                OPCSetProperty(dynamic_cast<TPersistent*>(p->GetObject(*object)), path, propertyName, value);
        } else if (SameText(path, propertyName)) {
            // Names match ignoring case, and every matching property is set, with the value's text
            // converted by the property's kind.
            SetPropertyFromText(*object, *p, value.AsText());
        }
    }
}

void TiVCLComponent::OPCNewData(TObject* sender)
{
    auto* item = dynamic_cast<TiOPCItem*>(sender);
    // Items bound to no property are ignored entirely, with neither event fired.
    if (!item || item->PropertyName().empty())
        return;
    const std::string propertyName = item->PropertyName();
    const int index = m_opcItemManager->FindIndex(item);
    TVariant data = item->Data();
    const bool qualityGood = item->GetQualityGood();
    // The handler may replace the data before it is applied.
    OnBeforeNewOPCData(index, data);

    // The flag and the name stay for the whole delivery: only the incoming property is kept
    // from echoing back; what handlers change elsewhere is sent as usual.
    TScopedValue<bool> receiving(m_receivingOPCData, true);
    TScopedValue<std::string> receivingName(m_receivingPropertyName, propertyName);
    // Bad quality skips applying, but OnNewOPCData still fires. A subclass can take a name first
    // through OPCNewDataSpecial, whose default declines.
    if (qualityGood && !OPCNewDataSpecial(propertyName, data))
        OPCSetProperty(this, "", propertyName, data);
    OnNewOPCData(index);
}

bool TiVCLComponent::OPCOutputData(const std::string& propertyName, const TVariant& value)
{
    // While a delivery is in progress, the property being received is not sent back out.
    if (m_receivingOPCData && SameText(propertyName, m_receivingPropertyName))
        return false;
    bool sent = false;
    // Every active item bound to the property gets the value; the result tells whether any did.
    for (int i = 0; i < m_opcItemManager->GetCount(); ++i) {
        TiOPCItem* item = m_opcItemManager->GetItem(i);
        if (item->GetActive() && SameText(item->PropertyName(), propertyName)) {
            item->SetData(value);
            sent = true;
        }
    }
    return sent;
}

bool TiVCLComponent::OPCNewDataSpecial(const std::string&, const TVariant&) { return false; }

void TiVCLComponent::UpdateOPCSpecialList() {}

void TiVCLComponent::DefineProperties(TFiler& filer)
{
    // The items are stored as a custom "OPCItems" property; the last argument decides whether they
    // are written at all.
    filer.DefineProperty(
        "OPCItems", [this](TReader& reader) { m_opcItemManager->ReadFromStream(reader); },
        [this](TWriter& writer) { m_opcItemManager->WriteToStream(writer); }, m_opcItemManager->DoWriteToStream());
    TiComponent::DefineProperties(filer);
}

// --- Picture export -------------------------------------------------------------------------

void TiVCLComponent::PaintLocked(TCanvas& canvas)
{
    // The component's lock is held for the whole paint, as with the parent capture.
    TScopedLock<TiComponent> lock(*this);
    iPaintTo(canvas);
}

void TiVCLComponent::PaintToBitmap(TBitmap& bitmap)
{
    bitmap.SetSize(Width(), Height());
    PaintLocked(bitmap.Canvas());
}

void TiVCLComponent::SaveImageToMetaFile(const std::string& fileName)
{
    TMetafile metafile;
    metafile.SetWidth(Width());
    metafile.SetHeight(Height());
    {
        // The canvas lives in its own block, so it is destroyed and its drawing finished before
        // SaveToFile runs.
        TMetafileCanvas canvas(metafile, "Pravix", "");
        PaintToMetaFile(canvas);
    }
    metafile.SaveToFile(fileName);
}

void TiVCLComponent::SaveImageToJPEG(const std::string& fileName, int compression, bool progressive)
{
    CheckJPEGCompression(compression);
    TBitmap bitmap;
    PaintToBitmap(bitmap);
    WriteBytes(fileName, EncodeJPEG(bitmap, compression, progressive, false));
}

void TiVCLComponent::SaveImageToPNG(const std::string& fileName, int compression)
{
    CheckPNGCompression(compression);
    TBitmap bitmap;
    PaintToBitmap(bitmap);
    WriteBytes(fileName, EncodePNG(bitmap, compression));
}

TVariant TiVCLComponent::GetBytesJPEG(int compression, bool progressive)
{
    CheckJPEGCompression(compression);
    TBitmap bitmap;
    PaintToBitmap(bitmap);
    return ByteArrayOf(EncodeJPEG(bitmap, compression, progressive, true));
}

TVariant TiVCLComponent::GetBytesPNG(int compression)
{
    CheckPNGCompression(compression);
    TBitmap bitmap;
    PaintToBitmap(bitmap);
    return ByteArrayOf(EncodePNG(bitmap, compression));
}

std::unique_ptr<TJPEGImage> TiVCLComponent::GetJPEG(int compression, bool progressive)
{
    CheckJPEGCompression(compression);
    TBitmap bitmap;
    PaintToBitmap(bitmap);
    // The caller receives ownership of the image, encoded from a fresh paint with the given
    // quality and progressive setting.
    auto image = std::make_unique<TJPEGImage>();
    image->SetCompressionQuality(compression);
    image->SetProgressiveEncoding(progressive);
    image->SetBestSpeed(false);
    image->Assign(bitmap);
    return image;
}

void TiVCLComponent::iPaintToDC(int x, int y, bool transparent, TCanvas& canvas)
{
    // The canvas state is restored on return. The origin and clip place the control at (x, y),
    // limited to its own size.
    TCanvasStateSaver savedState(canvas);
    canvas.SetOrigin(TPoint{x, y});
    canvas.IntersectClipRect(TRect{0, 0, Width(), Height()});
    // With transparent true, DrawBackGround does nothing for the duration, so the control paints
    // over the target's content.
    TScopedValue<bool> withoutBackground(m_paintingWithoutBackground, transparent);
    PaintToMetaFile(canvas);  // locked, with CachedDrawing off for the duration
}

// --- Themes ---------------------------------------------------------------------------------

void TiVCLComponent::GetThemePaths(std::string& predefinedPath, std::string& userPath)
{
    predefinedPath = ThemePath(PredefinedThemePathValue);
    userPath = ThemePath(UserThemePathValue);
}

void TiVCLComponent::ClearAllSchemes()
{
    // Owning lists: a category frees its scheme lists, the category list its categories.
    m_themeCategories->Clear();
}

void TiVCLComponent::LoadThemes()
{
    // Loading replaces all schemes. The shipped file is read first, then the user file; either may
    // be missing.
    ClearAllSchemes();
    std::string predefinedPath;
    std::string userPath;
    GetThemePaths(predefinedPath, userPath);
    const auto load = [this](const std::string& fileName, const TClassInfo& schemeClass) {
        if (!std::filesystem::is_regular_file(fileName))
            return;
        TiXMLMemoryStream stream;
        stream.LoadFromFile(fileName);
        LoadAllThemes(stream, schemeClass);
    };
    // Files are named after the class, e.g. "<ClassName>.xml" and "<ClassName>User.xml". The
    // scheme class recorded here later decides whether a scheme counts as a user scheme.
    load(predefinedPath + ClassName() + ".xml", TiPravixSchemeList::StaticClassInfo());
    load(userPath + ClassName() + "User.xml", TiUserSchemeList::StaticClassInfo());
}

void TiVCLComponent::LoadAllThemes(TiXMLMemoryStream& stream, const TClassInfo& schemeClass)
{
    std::string piece;
    std::string name;
    std::string value;
    stream.GotoElementStart("SchemeTypes");
    // Pieces are peeked, not consumed, so the loop ends on the closing tag that ExpectPiece then
    // checks.
    for (stream.PeekNextPiece(piece); piece == "SchemeType"; stream.PeekNextPiece(piece)) {
        stream.GotoElementStart("SchemeType");
        stream.GetElement("Name", name);
        // Categories are merged by name, so user schemes join a shipped category of the same name.
        TStringList* schemes = GetThemeCategoryListByName(name);
        for (stream.PeekNextPiece(piece); piece == "Scheme"; stream.PeekNextPiece(piece)) {
            stream.GotoElementStart("Scheme");
            stream.GetElement("Name", name);
            // The scheme is created from the given class info and must be a string list; anything
            // else aborts the load.
            auto* scheme = dynamic_cast<TStringList*>(schemeClass.Create(nullptr));
            if (!scheme)
                throw Exception("Error Loading Scheme. XML File Malformed");
            // The scheme is added before its properties are read, so the owning list holds it even
            // if reading fails.
            schemes->AddObject(name, scheme);
            stream.GotoElementStart("Properties");
            // Each element up to the closing tag is stored as a "name = value" line, the form that
            // SeparateNameValue splits.
            for (stream.PeekNextPiece(piece); piece != "/Properties"; stream.PeekNextPiece(piece)) {
                stream.GetElement(piece, value);
                if (!piece.empty())
                    scheme->Add(piece + " = " + value);
            }
            ExpectPiece(stream, "/Properties");
            ExpectPiece(stream, "/Scheme");
        }
        ExpectPiece(stream, "/SchemeType");
    }
    ExpectPiece(stream, "/SchemeTypes");
}

TStringList* TiVCLComponent::GetThemeCategoryListByName(const std::string& name)
{
    // An existing category is returned for a repeated name; a new one owns the scheme lists added
    // to it.
    const int index = m_themeCategories->IndexOf(name);
    if (index >= 0)
        return static_cast<TStringList*>(m_themeCategories->Objects(index));
    auto* schemes = new TStringList(true);
    m_themeCategories->AddObject(name, schemes);
    return schemes;
}

int TiVCLComponent::GetThemeCategoryCount() const { return m_themeCategories->Count(); }

std::string TiVCLComponent::GetThemeCategoryName(int index) const { return m_themeCategories->Strings(index); }

TStringList& TiVCLComponent::CategorySchemes(int categoryIndex) const
{
    return *static_cast<TStringList*>(m_themeCategories->Objects(categoryIndex));
}

TStringList& TiVCLComponent::SchemeList(int categoryIndex, int schemeIndex) const
{
    return *static_cast<TStringList*>(CategorySchemes(categoryIndex).Objects(schemeIndex));
}

int TiVCLComponent::GetThemeCategorySchemeCount(int categoryIndex) const
{
    return CategorySchemes(categoryIndex).Count();
}

std::string TiVCLComponent::GetThemeCategorySchemeName(int categoryIndex, int schemeIndex) const
{
    return CategorySchemes(categoryIndex).Strings(schemeIndex);
}

bool TiVCLComponent::GetThemeCategorySchemeIsUser(int categoryIndex, int schemeIndex) const
{
    // Whether a scheme is a user scheme depends only on the class it was created with.
    return SchemeList(categoryIndex, schemeIndex).InheritsFrom(TiUserSchemeList::StaticClassInfo());
}

void TiVCLComponent::SeparateNameValue(const std::string& line, std::string& name, std::string& value)
{
    // The first "=" splits the line, so values may contain "=" themselves. A line without one
    // yields two empty strings, and ApplyScheme skips it.
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
        name.clear();
        value.clear();
        return;
    }
    name = Trim(line.substr(0, equals));
    // The blank of " = " is skipped; a value written right after "=" stays whole.
    std::size_t start = equals + 1;
    // Only one blank is dropped: "Color=  255" gives the value " 255".
    if (start < line.size() && line[start] == ' ')
        ++start;
    value = line.substr(start);
}

void TiVCLComponent::ApplyScheme(int categoryIndex, int schemeIndex)
{
    const TStringList& scheme = SchemeList(categoryIndex, schemeIndex);
    std::string name;
    std::string value;
    for (int i = 0; i < scheme.Count(); ++i) {
        SeparateNameValue(scheme.Strings(i), name, value);
        // Names may be dotted paths such as "Font.Color", searched from the component itself, and
        // each value is converted by the property's kind.
        if (!name.empty())
            OPCSetProperty(this, "", name, TVariant(value));
    }
}
