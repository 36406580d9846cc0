/*
 * Tests the reflection layer: classes declare published properties through PRAVIX_CLASS and
 * PRAVIX_PUBLISH, and each class's TClassInfo lists its parent's properties first, then its own. A
 * TPropInfo looked up by case-insensitive name reads and writes one property through typed
 * accessors, and refuses values its type cannot hold. The free functions FindProperty,
 * WalkProperties, FindFirstPropertyPath and FindEveryPropertyPath resolve dotted paths through
 * sub-objects. FindClass and CreateObject build objects by class name, and the Events test covers
 * the callable Event wrapper and TNotifyEvent binding.
 */
#include "platform/core/Component.h"
#include "platform/core/StrUtils.h"

#include <gtest/gtest.h>

#include <limits>

// Gives TiTestStyle three ordinals, 0 to 2, which the Style and Styles tests use as the valid
// range and as set bits.
PRAVIX_ENUM(TiTestStyle, itsNone, itsRaised, itsLowered)
using TTestStyles = std::set<TiTestStyle>;

// A value type that declares its own kind and offers no typed access.
struct TTestVariant {
    int raw = 0;
};
// This overload, taking the type by pointer, gives TTestVariant the variant kind; the "Data" field
// then reports tkVariant, and the ordinal accessors refuse it.
inline const TTypeInfo& PravixTypeInfo(TTestVariant*) { return TTypeInfo::Variant(); }

// Published class with one Color property; it is the owned sub-object behind the dotted path
// "Font.Color" and the wrong class offered to the Buddy property.
class TTestFont : public TPersistent {
    PRAVIX_CLASS(TTestFont, TPersistent)
public:
    TColor Color() const { return m_color; }
    void SetColor(TColor c) { m_color = c; }

private:
    TColor m_color = clBlack;
};

class TTestBase : public TComponent {
    PRAVIX_CLASS(TTestBase, TComponent)
public:
    explicit TTestBase(TComponent* owner) : TComponent(owner) {}
    ~TTestBase() override { delete m_font; }
    int Width() const { return m_width; }
    void SetWidth(int w) { m_width = w; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool v) { m_visible = v; }
    TTestFont* Font() const { return m_font; }
    // Copies the colour into the font this object already holds instead of taking the pointer, so
    // m_font stays the one object the destructor deletes.
    void SetFont(TTestFont* font) { m_font->SetColor(font->Color()); }
    TTestBase* Buddy() const { return m_buddy; }
    void SetBuddy(TTestBase* buddy) { m_buddy = buddy; }

private:
    // No declared default is published for Width, so 10 here never makes the property count as "at
    // its default".
    int m_width = 10;
    bool m_visible = true;
    // Created with the object and deleted by the destructor; the property is published as Owned,
    // which lets walks descend into it.
    TTestFont* m_font = new TTestFont;
    // A plain reference that the object does not own; it may be null, and then a path through it
    // resolves to nothing.
    TTestBase* m_buddy = nullptr;
};

class TTestDerived : public TTestBase {
    PRAVIX_CLASS(TTestDerived, TTestBase)
public:
    using TTestBase::TTestBase;
    TiTestStyle Style() const { return m_style; }
    void SetStyle(TiTestStyle s) { m_style = s; }
    const TTestStyles& Styles() const { return m_styles; }
    void SetStyles(const TTestStyles& s) { m_styles = s; }
    double Span() const { return m_span; }
    void SetSpan(double s) { m_span = s; }
    std::string Caption() const { return m_caption; }
    void SetCaption(const std::string& s) { m_caption = s; }
    // Stored predicate for Span: the value is written out only while it is non-zero.
    bool IsSpanStored() const { return m_span != 0; }
    TNotifyEvent OnChange;

private:
    TiTestStyle m_style = itsRaised;  // the declared default is itsNone
    TTestStyles m_styles;
    double m_span = 1.5;
    std::string m_caption;
    long double m_extended = 0;
    std::int64_t m_big = 0;
    char m_char = 'a';
    // Published with a member pointer alone, so the property has a getter and no setter.
    int m_readOnly = 7;
    TTestVariant m_variant;
};

PRAVIX_PUBLISH(TTestFont, Prop("Color", &TTestFont::Color, &TTestFont::SetColor))

PRAVIX_PUBLISH(TTestBase, Prop("Width", &TTestBase::Width, &TTestBase::SetWidth),
               Prop("Visible", &TTestBase::Visible, &TTestBase::SetVisible).Default(true),
               Prop("Font", &TTestBase::Font, &TTestBase::SetFont).Owned(),
               Prop("Buddy", &TTestBase::Buddy, &TTestBase::SetBuddy))

PRAVIX_PUBLISH(TTestDerived, Prop("Style", &TTestDerived::Style, &TTestDerived::SetStyle).Default(itsNone),
               Redeclare("Visible").Default(false),
               Prop("Styles", &TTestDerived::Styles, &TTestDerived::SetStyles).Default(TTestStyles{itsRaised}),
               Prop("Span", &TTestDerived::Span, &TTestDerived::SetSpan).Stored(&TTestDerived::IsSpanStored),
               Prop("Caption", &TTestDerived::Caption, &TTestDerived::SetCaption),
               Field("Extended", &TTestDerived::m_extended), Field("Big", &TTestDerived::m_big),
               Field("Letter", &TTestDerived::m_char), Prop("ReadOnly", &TTestDerived::m_readOnly),
               Field("Data", &TTestDerived::m_variant), Field("OnChange", &TTestDerived::OnChange))

namespace {

// Collects the property names of a class in the order Properties() gives them, so a whole list can
// be compared in one assertion.
std::vector<std::string> Names(const TClassInfo& info)
{
    std::vector<std::string> names;
    for (const TPropInfo* p : info.Properties())
        names.push_back(p->Name());
    return names;
}

}  // namespace

TEST(Reflection, PropertiesInDeclaredOrderInheritedFirstRedeclaredInPlace)
{
    // Name and Tag come from TComponent and come first, ahead of the class's own properties.
    EXPECT_EQ(Names(TTestBase::StaticClassInfo()),
              (std::vector<std::string>{"Name", "Tag", "Width", "Visible", "Font", "Buddy"}));
    // Visible keeps its inherited place even though TTestDerived redeclares it; the derived
    // class's own properties follow Buddy.
    EXPECT_EQ(Names(TTestDerived::StaticClassInfo()),
              (std::vector<std::string>{"Name", "Tag", "Width", "Visible", "Font", "Buddy", "Style", "Styles", "Span",
                                        "Caption", "Extended", "Big", "Letter", "ReadOnly", "Data", "OnChange"}));
    // The re-declaration changes the default of the subclass only.
    EXPECT_EQ(TTestBase::StaticClassInfo().FindProperty("visible")->Default(), 1);
    // Booleans are enumerations here, so the declared defaults compare as ordinals: true in the
    // base is 1, and false in the redeclaration is 0.
    EXPECT_EQ(TTestDerived::StaticClassInfo().FindProperty("VISIBLE")->Default(), 0);
    // Width has no .Default(...), so Default() holds no value rather than zero.
    EXPECT_EQ(TTestDerived::StaticClassInfo().FindProperty("Width")->Default(), std::nullopt);
}

// Names are looked up ignoring ASCII case and nothing else: a prefix, a longer name, a path,
// blanks or a letter beyond ASCII find nothing.
TEST(Reflection, PropertiesAreFoundByNameInAnyCase)
{
    const TClassInfo& c = TTestDerived::StaticClassInfo();
    for (const TPropInfo* p : c.Properties()) {
        // Each lookup must return the same TPropInfo pointer, not an equal copy.
        EXPECT_EQ(c.FindProperty(p->Name()), p);
        EXPECT_EQ(c.FindProperty(UpperCase(p->Name())), p) << p->Name();
        EXPECT_EQ(c.FindProperty(LowerCase(p->Name())), p) << p->Name();
    }
    EXPECT_EQ(c.FindProperty("oNcHaNgE"), c.FindProperty("OnChange"));
    for (const char* absent : {"", "Widt", "Widths", "Font.Color", " Width", "CAPTI\xD3N"})
        EXPECT_EQ(c.FindProperty(absent), nullptr) << absent;
    // The view is six bytes long with a trailing NUL; the lookup compares the whole view, so the
    // NUL keeps it from matching "Width".
    EXPECT_EQ(c.FindProperty(std::string_view("Width\0", 6)), nullptr);
    // A re-declared property is the subclass's own.
    EXPECT_NE(c.FindProperty("visible"), TTestBase::StaticClassInfo().FindProperty("visible"));
}

TEST(Reflection, ClassNamesAndInheritance)
{
    TTestDerived d(nullptr);
    EXPECT_EQ(d.ClassName(), "TTestDerived");
    EXPECT_TRUE(d.InheritsFrom(TComponent::StaticClassInfo()));
    EXPECT_TRUE(d.InheritsFrom("ttestbase"));
    EXPECT_FALSE(d.InheritsFrom(TTestFont::StaticClassInfo()));
    EXPECT_EQ(TTestDerived::StaticClassInfo().Parent(), &TTestBase::StaticClassInfo());
}

TEST(Reflection, KindsAndTypeInformationFollowTheCppTypes)
{
    // Data declares its own kind through the overload above, and the other kinds follow from the
    // C++ member types.
    const TClassInfo& c = TTestDerived::StaticClassInfo();
    const struct {
        const char* name;
        TTypeKind kind;
    } cases[] = {{"Width", tkInteger}, {"Visible", tkEnumeration}, {"Font", tkClass},     {"Style", tkEnumeration},
                 {"Styles", tkSet},    {"Span", tkFloat},          {"Caption", tkString}, {"Big", tkInt64},
                 {"Letter", tkChar},   {"OnChange", tkMethod},     {"Name", tkString},    {"Data", tkVariant}};
    for (const auto& k : cases)
        EXPECT_EQ(c.FindProperty(k.name)->Kind(), k.kind) << k.name;

    // bool is described as an enumeration with the two names False and True, at ordinals 0 and 1.
    EXPECT_EQ(c.FindProperty("Visible")->Type().EnumNames, (std::vector<std::string>{"False", "True"}));
    const TTypeInfo& style = c.FindProperty("Style")->Type();
    EXPECT_EQ(style.Name, "TiTestStyle");
    EXPECT_EQ(style.EnumCount(), 3);
    EXPECT_EQ(style.EnumName(2), "itsLowered");
    // Ordinal lookup by name ignores case, and an unknown name gives -1.
    EXPECT_EQ(style.EnumOrdinal("ITSRAISED"), 1);
    EXPECT_EQ(style.EnumOrdinal("itsSunken"), -1);
    // The set's element type is the same TTypeInfo object as Style's, compared by address.
    EXPECT_EQ(c.FindProperty("Styles")->Type().ElementType, &style);
    EXPECT_EQ(c.FindProperty("Styles")->Type().SetBits, 8);
    EXPECT_EQ(c.FindProperty("Span")->Type().FloatType, ftDouble);
    // long double maps to ftExtended and double to ftDouble.
    EXPECT_EQ(c.FindProperty("Extended")->Type().FloatType, ftExtended);
    EXPECT_EQ(c.FindProperty("Font")->Type().ClassType(), &TTestFont::StaticClassInfo());
    EXPECT_TRUE(c.FindProperty("Font")->IsOwnedObject());
    EXPECT_FALSE(c.FindProperty("Buddy")->IsOwnedObject());
    EXPECT_FALSE(c.FindProperty("ReadOnly")->HasSetter());
    EXPECT_TRUE(c.FindProperty("ReadOnly")->HasGetter());
}

TEST(Reflection, DeclaredDefaultIsKeptApartFromTheConstructorValue)
{
    TTestDerived d(nullptr);
    const TPropInfo* style = d.ClassInfo().FindProperty("Style");
    // GetOrd reports the constructor's value, itsRaised, while IsDefaultValue compares it with the
    // declared default, itsNone.
    EXPECT_EQ(style->GetOrd(d), itsRaised);
    EXPECT_FALSE(style->IsDefaultValue(d));
    d.SetStyle(itsNone);
    EXPECT_TRUE(style->IsDefaultValue(d));
    // No declared default: never "at its default".
    EXPECT_FALSE(d.ClassInfo().FindProperty("Width")->IsDefaultValue(d));
    // A set's ordinal is a bit mask over element ordinals: {itsRaised} is ordinal 1, so bit 1 is
    // set and the mask is 2.
    EXPECT_TRUE(d.ClassInfo().FindProperty("Styles")->Default() == 2);
}

TEST(Reflection, EnumerationSettersRefuseOutOfRangeOrdinalsAndSetsAreMasked)
{
    TTestDerived d(nullptr);
    const TPropInfo* style = d.ClassInfo().FindProperty("Style");
    EXPECT_TRUE(style->SetOrd(d, itsLowered));
    // 1 << 40 would become 0, a valid ordinal, if it were cut to 32 bits, so the range check must
    // look at the full 64-bit value.
    for (std::int64_t bad : {std::int64_t(3), std::int64_t(-1), std::int64_t(1) << 40}) {
        EXPECT_FALSE(style->SetOrd(d, bad)) << bad;
        EXPECT_EQ(d.Style(), itsLowered);
    }
    const TPropInfo* visible = d.ClassInfo().FindProperty("Visible");
    EXPECT_FALSE(visible->SetOrd(d, 2));
    EXPECT_TRUE(d.Visible());  // unchanged

    const TPropInfo* styles = d.ClassInfo().FindProperty("Styles");
    // 0xFF is masked to the three bits that name elements, 0 to 2, which gives the full set, and
    // reading it back gives 7.
    EXPECT_TRUE(styles->SetOrd(d, 0xFF));
    EXPECT_EQ(d.Styles(), (TTestStyles{itsNone, itsRaised, itsLowered}));
    EXPECT_EQ(styles->GetOrd(d), 7);

    // A read-only property refuses every value.
    EXPECT_FALSE(d.ClassInfo().FindProperty("ReadOnly")->SetOrd(d, 1));
    // Integers wrap to their storage width (colours above 0x7FFFFFFF).
    EXPECT_TRUE(d.ClassInfo().FindProperty("Width")->SetOrd(d, 0x8000000FLL));
    // 0x8000000F does not fit in an int, so it wraps to the int32 value -2147483633 instead of
    // being refused.
    EXPECT_EQ(d.Width(), std::int32_t(0x8000000F));
}

TEST(Reflection, TypedAccessors)
{
    TTestDerived d(nullptr);
    const TClassInfo& c = d.ClassInfo();
    // SetFloat takes a long double; 2.25 is exactly representable, so narrowing it to Span's
    // double loses nothing.
    EXPECT_TRUE(c.FindProperty("Span")->SetFloat(d, 2.25L));
    EXPECT_EQ(d.Span(), 2.25);
    EXPECT_TRUE(c.FindProperty("Extended")->SetFloat(d, 1.0L / 3));
    EXPECT_EQ(c.FindProperty("Extended")->GetFloat(d), 1.0L / 3);
    EXPECT_TRUE(c.FindProperty("Caption")->SetString(d, "two\r\nlines"));
    EXPECT_EQ(c.FindProperty("Caption")->GetString(d), "two\r\nlines");
    EXPECT_TRUE(c.FindProperty("Big")->SetOrd(d, std::numeric_limits<std::int64_t>::min()));
    EXPECT_EQ(c.FindProperty("Big")->GetOrd(d), std::numeric_limits<std::int64_t>::min());
    // Reading the char back gives 0xB5 (181), not a negative number, so GetOrd reads the byte as
    // unsigned.
    EXPECT_TRUE(c.FindProperty("Letter")->SetOrd(d, 0xB5));
    EXPECT_EQ(c.FindProperty("Letter")->GetOrd(d), 0xB5);

    TTestBase buddy(nullptr);
    TTestFont font;
    const TPropInfo* buddyProp = c.FindProperty("Buddy");
    EXPECT_TRUE(buddyProp->SetObject(d, &buddy));
    EXPECT_EQ(buddyProp->GetObject(d), &buddy);
    // SetObject checks the object against the property's class, TTestBase; a TTestFont is refused
    // and the old reference stays.
    EXPECT_FALSE(buddyProp->SetObject(d, &font));  // wrong class: refused, unchanged
    EXPECT_EQ(d.Buddy(), &buddy);
    // Null is accepted and clears the reference.
    EXPECT_TRUE(buddyProp->SetObject(d, nullptr));
    EXPECT_EQ(d.Buddy(), nullptr);

    // Reading a property through an accessor of the wrong kind throws, whereas the setter at the
    // end returns false.
    EXPECT_THROW(c.FindProperty("Caption")->GetOrd(d), EPropertyError);
    EXPECT_THROW(c.FindProperty("OnChange")->GetString(d), EPropertyError);
    EXPECT_THROW(c.FindProperty("Data")->GetOrd(d), EPropertyError);
    EXPECT_FALSE(c.FindProperty("Data")->SetOrd(d, 1));
}

TEST(Reflection, StoredPredicate)
{
    TTestDerived d(nullptr);
    const TPropInfo* span = d.ClassInfo().FindProperty("Span");
    EXPECT_TRUE(span->IsStored(d));
    d.SetSpan(0);
    // IsStored calls IsSpanStored on the instance each time, so the answer changes with the value.
    EXPECT_FALSE(span->IsStored(d));
    // Properties without a Stored predicate count as stored.
    EXPECT_TRUE(d.ClassInfo().FindProperty("Width")->IsStored(d));
}

TEST(Reflection, DottedPathsIgnoreCaseAndNeedExistingObjects)
{
    TTestDerived d(nullptr);
    // The free FindProperty walks the dotted path one segment at a time, ignoring case; Instance
    // is the object holding the last property and Path is the text exactly as given.
    TPropertyRef color = FindProperty(d, "font.COLOR");
    ASSERT_TRUE(color);
    EXPECT_EQ(color.Instance, d.Font());
    EXPECT_EQ(color.Path, "font.COLOR");
    // The reference writes through to the font held by d, not to a copy.
    EXPECT_TRUE(color.SetOrd(clRed));
    EXPECT_EQ(d.Font()->Color(), clRed);

    EXPECT_FALSE(FindProperty(d, "Font.Size"));
    // Width is not a class property, so no segment can follow it.
    EXPECT_FALSE(FindProperty(d, "Width.Color"));
    // A path through a null reference resolves to nothing; it only resolves once a buddy is set.
    EXPECT_FALSE(FindProperty(d, "Buddy.Width"));  // no buddy
    TTestBase buddy(nullptr);
    d.SetBuddy(&buddy);
    EXPECT_TRUE(FindProperty(d, "Buddy.Width"));
}

TEST(Reflection, WalksDescendIntoOwnedSubObjectsOnly)
{
    TTestDerived d(nullptr);
    TTestDerived buddy(nullptr);
    d.SetBuddy(&buddy);
    buddy.SetBuddy(&d);  // a cycle of references

    std::vector<std::string> paths;
    // Returning true from the visitor keeps the walk going.
    WalkProperties(d, [&](const TPropertyRef& r) {
        paths.push_back(r.Path);
        return true;
    });
    // Every property of d, plus one extra path for Font.Color, because only the owned Font is
    // descended into and Buddy is not.
    EXPECT_EQ(paths.size(), d.ClassInfo().Properties().size() + 1);
    // Order: Name 0, Tag 1, Width 2, Visible 3, Font 4, then its child Font.Color at 5 before
    // Buddy at 6.
    EXPECT_EQ(paths[4], "Font");
    EXPECT_EQ(paths[5], "Font.Color");
    EXPECT_EQ(paths[6], "Buddy");

    TPropertyRef first = FindFirstPropertyPath(d, "FONT.color");
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Instance, d.Font());
    // Without the follow flag the search does not enter Buddy, since it is a reference and not
    // owned.
    EXPECT_FALSE(FindFirstPropertyPath(d, "Buddy.Width"));

    // Following references reaches the buddy's properties; the cycle back to d is cut.
    EXPECT_TRUE(FindFirstPropertyPath(d, "Buddy.Width", true));
    // Buddy.Buddy leads back to d, which the walk has already visited, so that path is not
    // produced.
    EXPECT_FALSE(FindFirstPropertyPath(d, "Buddy.Buddy.Width", true));
    // Exactly one match: the buddy's own font, reached through the reference.
    std::vector<TPropertyRef> all = FindEveryPropertyPath(d, "Buddy.Font.Color", true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].Instance, buddy.Font());

    // A prefix is put in front of every path; the visitor can stop the walk.
    int visited = 0;
    // The prefix " Plot " is trimmed and joined with a dot; the visitor returns false on its third
    // call, which stops the walk, and WalkProperties then returns false.
    EXPECT_FALSE(WalkProperties(
        d,
        [&](const TPropertyRef& r) {
            EXPECT_EQ(r.Path.rfind("Plot.", 0), 0u);
            return ++visited < 3;
        },
        " Plot "));
    EXPECT_EQ(visited, 3);
}

TEST(Reflection, ClassRegistryCreatesByNameWithOwner)
{
    TComponent owner(nullptr);
    // Class lookup by name ignores case and returns the registered TClassInfo.
    EXPECT_EQ(FindClass("ttestderived"), &TTestDerived::StaticClassInfo());
    // A component is created with the given owner, and the owner lists it, so the owner frees it.
    TObject* created = CreateObject("TTestDerived", &owner);
    ASSERT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Components(0), created);
    EXPECT_EQ(created->ClassName(), "TTestDerived");

    // A non-component with no owner belongs to the caller, hence the unique_ptr.
    std::unique_ptr<TObject> font(CreateObject("TTestFont", nullptr));
    EXPECT_EQ(font->ClassName(), "TTestFont");

    try {
        CreateObject("TNoSuchClass", &owner);
        FAIL();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), "Class TNoSuchClass not found");
    }
    // Passes whether TStrings is unregistered or registered without a way to create it.
    EXPECT_FALSE(FindClass("TStrings") && FindClass("TStrings")->CanCreate());
}

TEST(Events, FireOnlyWhenAssignedAndPassReferences)
{
    Event<TObject*, bool&> onRequest;
    bool allowed = true;
    // Calling an unassigned event does nothing and leaves the reference argument untouched.
    onRequest(nullptr, allowed);
    EXPECT_TRUE(allowed);
    EXPECT_FALSE(onRequest);

    // Arguments pass by reference, so the handler's write to can reaches allowed.
    onRequest = [](TObject*, bool& can) { can = false; };
    onRequest(nullptr, allowed);
    EXPECT_FALSE(allowed);
    onRequest = nullptr;
    EXPECT_FALSE(onRequest.Assigned());

    struct Listener {
        int calls = 0;
        void Changed(TObject*) { ++calls; }
        void Other(TObject*) {}
    } a, b;
    // Bind pairs an object with a member function; equality compares both the object and the
    // method.
    TNotifyEvent e1 = TNotifyEvent::Bind(&a, &Listener::Changed);
    e1(nullptr);
    EXPECT_EQ(a.calls, 1);
    EXPECT_TRUE(e1 == TNotifyEvent::Bind(&a, &Listener::Changed));
    EXPECT_FALSE(e1 == TNotifyEvent::Bind(&b, &Listener::Changed));
    EXPECT_FALSE(e1 == TNotifyEvent::Bind(&a, &Listener::Other));
    // Default construction and assigning nullptr give equal, empty events.
    EXPECT_TRUE(TNotifyEvent() == TNotifyEvent(nullptr));
}
