/*
 * Implements the runtime type descriptions, the typed property accessors, per-class property
 * tables, the global class registry and dotted-path look-ups and walks declared in Reflection.h.
 * Descriptions of built-in kinds are function-local statics built on first use. A TPropInfo holds
 * std::function accessors that TPropDecl installs, and TClassInfo's constructor merges the
 * parent's property list with the class's own declarations before building a case-insensitive hash
 * table for FindProperty. Classes are registered under their names and created through their
 * factories. FindProperty, Walk and the path searches move from an object into the objects
 * returned by its class-valued properties.
 */
#include "platform/core/Reflection.h"

#include "platform/core/Component.h"
#include "platform/core/StrUtils.h"

#include <algorithm>
#include <map>

// ---------------------------------------------------------------------------------------
// Type information

std::string TTypeInfo::EnumName(std::int64_t ordinal) const
{
    // A negative or past-the-end ordinal gives an empty string instead of an exception, so callers
    // test for empty.
    if (ordinal < 0 || ordinal >= std::int64_t(EnumNames.size()))
        return {};
    return EnumNames[std::size_t(ordinal)];
}

int TTypeInfo::EnumOrdinal(std::string_view name) const
{
    // A linear search with case ignored; the first matching name gives its ordinal.
    for (std::size_t i = 0; i < EnumNames.size(); ++i)
        if (SameText(EnumNames[i], name))
            return int(i);
    return -1;
}

std::int64_t TTypeInfo::SetMask() const
{
    // A set without an element type counts as zero elements, so its mask is 0.
    const int count = ElementType ? ElementType->EnumCount() : 0;
    // Three elements give (1 << 3) - 1 = 7, bits 0 to 2; at 64 or more the shift would overflow,
    // so -1 (all bits) is returned instead.
    return count >= 64 ? -1 : (std::int64_t(1) << count) - 1;
}

TTypeInfo TTypeInfo::Enumeration(std::string name, std::string_view valueList)
{
    TTypeInfo info;
    info.Kind = tkEnumeration;
    info.Name = std::move(name);
    // Splits on commas and trims each piece, so "False, True" gives "False" at 0 and "True" at 1;
    // empty pieces, as in "a,,b" or a trailing comma, add no name and shift no ordinal.
    while (!valueList.empty()) {
        const std::size_t comma = valueList.find(',');
        std::string value = Trim(valueList.substr(0, comma));
        if (!value.empty())
            info.EnumNames.push_back(std::move(value));
        // With no comma left, the piece just taken was the last one and the loop ends.
        valueList = comma == std::string_view::npos ? std::string_view() : valueList.substr(comma + 1);
    }
    return info;
}

TTypeInfo TTypeInfo::SetOf(const TTypeInfo& element)
{
    TTypeInfo info;
    info.Kind = tkSet;
    info.Name = "set of " + element.Name;
    // Only a pointer is kept, so the element description must outlive the set's; TypeInfoOf passes
    // a static one.
    info.ElementType = &element;
    const int count = element.EnumCount();
    // The storage width comes from the element count: 5 elements give 8 bits, 12 give 16, and any
    // larger count gives 32.
    info.SetBits = count <= 8 ? 8 : count <= 16 ? 16 : 32;
    return info;
}

namespace {

// Sets only the kind and name; every other field keeps its default, FloatType included (ftDouble).
TTypeInfo Simple(TTypeKind kind, std::string name)
{
    TTypeInfo info;
    info.Kind = kind;
    info.Name = std::move(name);
    return info;
}

}  // namespace

const TTypeInfo& TTypeInfo::Boolean()
{
    // An enumeration whose ordinals 0 and 1 match the integer values of false and true.
    static const TTypeInfo info = Enumeration("Boolean", "False, True");
    return info;
}

const TTypeInfo& TTypeInfo::Integer()
{
    static const TTypeInfo info = Simple(tkInteger, "Integer");
    return info;
}

// Pairs a colour constant's spelling with its value, so PRAVIX_COLOR_NAME(clRed) gives {"clRed",
// clRed}.
#define PRAVIX_COLOR_NAME(name) \
    {                           \
#name, name             \
    }

const TTypeInfo& TTypeInfo::Color()
{
    // The lambda runs once, on first call, to fill the static with the named constants.
    static const TTypeInfo info = [] {
        TTypeInfo t = Simple(tkInteger, "TColor");
        t.ValueNames = {
            PRAVIX_COLOR_NAME(clBlack),         PRAVIX_COLOR_NAME(clMaroon),
            PRAVIX_COLOR_NAME(clGreen),         PRAVIX_COLOR_NAME(clOlive),
            PRAVIX_COLOR_NAME(clNavy),          PRAVIX_COLOR_NAME(clPurple),
            PRAVIX_COLOR_NAME(clTeal),          PRAVIX_COLOR_NAME(clGray),
            PRAVIX_COLOR_NAME(clSilver),        PRAVIX_COLOR_NAME(clRed),
            PRAVIX_COLOR_NAME(clLime),          PRAVIX_COLOR_NAME(clYellow),
            PRAVIX_COLOR_NAME(clBlue),          PRAVIX_COLOR_NAME(clFuchsia),
            PRAVIX_COLOR_NAME(clAqua),          PRAVIX_COLOR_NAME(clWhite),
            PRAVIX_COLOR_NAME(clNone),          PRAVIX_COLOR_NAME(clDefault),
            PRAVIX_COLOR_NAME(clScrollBar),     PRAVIX_COLOR_NAME(clBackground),
            PRAVIX_COLOR_NAME(clActiveCaption), PRAVIX_COLOR_NAME(clInactiveCaption),
            PRAVIX_COLOR_NAME(clMenu),          PRAVIX_COLOR_NAME(clWindow),
            PRAVIX_COLOR_NAME(clWindowFrame),   PRAVIX_COLOR_NAME(clMenuText),
            PRAVIX_COLOR_NAME(clWindowText),    PRAVIX_COLOR_NAME(clCaptionText),
            PRAVIX_COLOR_NAME(clActiveBorder),  PRAVIX_COLOR_NAME(clInactiveBorder),
            PRAVIX_COLOR_NAME(clAppWorkSpace),  PRAVIX_COLOR_NAME(clHighlight),
            PRAVIX_COLOR_NAME(clHighlightText), PRAVIX_COLOR_NAME(clBtnFace),
            PRAVIX_COLOR_NAME(clBtnShadow),     PRAVIX_COLOR_NAME(clGrayText),
            PRAVIX_COLOR_NAME(clBtnText),       PRAVIX_COLOR_NAME(clInactiveCaptionText),
            PRAVIX_COLOR_NAME(clBtnHighlight),  PRAVIX_COLOR_NAME(cl3DDkShadow),
            PRAVIX_COLOR_NAME(cl3DLight),       PRAVIX_COLOR_NAME(clInfoText),
            PRAVIX_COLOR_NAME(clInfoBk),
        };
        return t;
    }();
    return info;
}

#undef PRAVIX_COLOR_NAME

std::string TTypeInfo::ValueName(std::int64_t value) const
{
    // The first pair holding the value wins, so the list's order decides which name a value
    // written to a file gets.
    for (const auto& [name, named] : ValueNames)
        if (named == value)
            return name;
    return {};
}

std::optional<std::int64_t> TTypeInfo::NamedValue(std::string_view name) const
{
    for (const auto& [named, value] : ValueNames)
        if (SameText(named, name))
            return value;
    return std::nullopt;
}

const TTypeInfo& TTypeInfo::Int64()
{
    static const TTypeInfo info = Simple(tkInt64, "Int64");
    return info;
}

const TTypeInfo& TTypeInfo::Char()
{
    static const TTypeInfo info = Simple(tkChar, "Char");
    return info;
}

const TTypeInfo& TTypeInfo::WChar()
{
    static const TTypeInfo info = Simple(tkWChar, "WideChar");
    return info;
}

const TTypeInfo& TTypeInfo::String()
{
    static const TTypeInfo info = Simple(tkString, "String");
    return info;
}

const TTypeInfo& TTypeInfo::Float(TFloatType type)
{
    static const TTypeInfo single = [] {
        TTypeInfo t = Simple(tkFloat, "Single");
        t.FloatType = ftSingle;
        return t;
    }();
    // Double needs no FloatType assignment because ftDouble is the field's default.
    static const TTypeInfo dbl = Simple(tkFloat, "Double");
    static const TTypeInfo extended = [] {
        TTypeInfo t = Simple(tkFloat, "Extended");
        t.FloatType = ftExtended;
        return t;
    }();
    // Anything that is neither ftSingle nor ftDouble gives the Extended description.
    return type == ftSingle ? single : type == ftDouble ? dbl : extended;
}

const TTypeInfo& TTypeInfo::Method()
{
    static const TTypeInfo info = Simple(tkMethod, "Method");
    return info;
}

const TTypeInfo& TTypeInfo::Variant()
{
    static const TTypeInfo info = Simple(tkVariant, "Variant");
    return info;
}

const TTypeInfo& TTypeInfo::Interface()
{
    static const TTypeInfo info = Simple(tkInterface, "Interface");
    return info;
}

// ---------------------------------------------------------------------------------------
// Property descriptors

bool TPropInfo::IsOrdinalKind(TTypeKind kind)
{
    // These kinds read and write through GetOrd and SetOrd, and only they may carry a declared
    // default.
    return kind == tkInteger || kind == tkChar || kind == tkEnumeration || kind == tkSet || kind == tkWChar ||
           kind == tkInt64;
}

// An empty predicate means the property is always stored.
bool TPropInfo::IsStored(const TObject& instance) const { return !m_stored || m_stored(instance); }

bool TPropInfo::IsDefaultValue(const TObject& instance) const
{
    // m_getOrd is tested before GetOrd is called, so a default check never raises for a property
    // without an ordinal getter.
    return m_default && IsOrdinalKind(Kind()) && m_getOrd && GetOrd(instance) == *m_default;
}

void TPropInfo::RaiseKindError(const char* what) const
{
    throw EPropertyError("Property " + m_name + " cannot be " + what);
}

std::int64_t TPropInfo::GetOrd(const TObject& instance) const
{
    // Reading through the wrong accessor raises, while the setters below answer false instead.
    if (!m_getOrd)
        RaiseKindError("read as an ordinal");
    return m_getOrd(instance);
}

bool TPropInfo::SetOrd(TObject& instance, std::int64_t value) const
{
    if (!m_setOrd)
        return false;
    // For a three-value enumeration, 3 or -1 is refused and the property keeps its value.
    if (Kind() == tkEnumeration && (value < 0 || value >= m_type->EnumCount()))
        return false;
    if (Kind() == tkSet)
        value &= m_type->SetMask();
    m_setOrd(instance, value);
    return true;
}

long double TPropInfo::GetFloat(const TObject& instance) const
{
    if (!m_getFloat)
        RaiseKindError("read as a float");
    return m_getFloat(instance);
}

bool TPropInfo::SetFloat(TObject& instance, long double value) const
{
    if (!m_setFloat)
        return false;
    m_setFloat(instance, value);
    return true;
}

std::string TPropInfo::GetString(const TObject& instance) const
{
    if (!m_getString)
        RaiseKindError("read as a string");
    return m_getString(instance);
}

bool TPropInfo::SetString(TObject& instance, const std::string& value) const
{
    if (!m_setString)
        return false;
    m_setString(instance, value);
    return true;
}

TObject* TPropInfo::GetObject(const TObject& instance) const
{
    if (!m_getObject)
        RaiseKindError("read as an object");
    return m_getObject(instance);
}

bool TPropInfo::SetObject(TObject& instance, TObject* value) const
{
    // The installed setter itself answers false when the object is not of the property's class.
    return m_setObject && m_setObject(instance, value);
}

TPropDecl::TPropDecl(std::string name, bool redeclareOnly) : m_redeclareOnly(redeclareOnly)
{
    m_info.m_name = std::move(name);
}

TPropDecl& TPropDecl::NoDefault()
{
    // Marking the change makes ApplyChangesTo copy the empty default over an inherited one.
    m_info.m_default.reset();
    m_defaultChanged = true;
    return *this;
}

TPropDecl& TPropDecl::Stored(bool stored)
{
    // Stored(true) clears the predicate (always stored); Stored(false) installs one that always
    // answers false.
    if (stored)
        m_info.m_stored = nullptr;
    else
        m_info.m_stored = [](const TObject&) { return false; };
    m_storedChanged = true;
    return *this;
}

TPropDecl& TPropDecl::Owned()
{
    m_info.m_owned = true;
    return *this;
}

TPropDecl& TPropDecl::AsColor()
{
    // This relies on Install having set the type already, which Prop() does before it returns the
    // declaration.
    if (m_info.Kind() != tkInteger)
        throw EPropertyError(m_info.Name() + ": only integer properties hold colours");
    m_info.m_type = &TTypeInfo::Color();
    return *this;
}

void TPropDecl::ApplyChangesTo(TPropInfo& inherited) const
{
    // Only what the re-declaration touched is copied; everything else stays as inherited.
    if (m_defaultChanged)
        inherited.m_default = m_info.m_default;
    if (m_storedChanged)
        inherited.m_stored = m_info.m_stored;
    // Owned can only be added by a re-declaration, never taken away.
    if (m_info.m_owned)
        inherited.m_owned = true;
}

TPropDecl Redeclare(std::string name) { return TPropDecl(std::move(name), true); }

// ---------------------------------------------------------------------------------------
// Class information and registry

TClassInfo::TClassInfo(std::string name, const TClassInfo* parent, Factory factory, std::vector<TPropDecl> own,
                       const std::type_info& type, std::uint32_t marks)
    : m_name(std::move(name)), m_parent(parent), m_factory(factory), m_type(&type), m_marks(marks)
{
    // Starts from the parent's pointers, which point at TPropInfo objects that the parent's m_own
    // keeps.
    if (m_parent)
        m_properties = m_parent->m_properties;
    for (const TPropDecl& decl : own) {
        const TPropInfo& declared = decl.Info();
        // Names are compared ignoring case, so "width" finds an inherited "Width".
        auto inherited = std::find_if(m_properties.begin(), m_properties.end(),
                                      [&](const TPropInfo* p) { return SameText(p->Name(), declared.Name()); });
        if (decl.RedeclaresOnly() && inherited == m_properties.end())
            throw EPropertyError(m_name + " re-declares an unknown property " + declared.Name());
        // A re-declaration copies the inherited descriptor and then applies its changes; a full
        // declaration takes its own descriptor as built.
        auto info = std::make_unique<TPropInfo>(decl.RedeclaresOnly() ? **inherited : declared);
        if (decl.RedeclaresOnly())
            decl.ApplyChangesTo(*info);
        // Checked after merging, so an inherited default left on a re-declared property goes
        // through this check too.
        if (info->m_default && !TPropInfo::IsOrdinalKind(info->Kind()))
            throw EPropertyError(m_name + "." + info->Name() + ": only ordinal properties have defaults");
        // Replacing the entry in place keeps the ancestor's position; a new name goes to the end.
        if (inherited != m_properties.end())
            *inherited = info.get();
        else
            m_properties.push_back(info.get());
        // The unique_ptr keeps each descriptor at a fixed address while m_own grows, so the raw
        // pointers in m_properties stay valid.
        m_own.push_back(std::move(info));
    }
    // At least 8 slots, doubled until the table is at most half full: 5 properties need 10, so 16
    // slots are used.
    std::size_t slots = 8;
    while (slots < 2 * m_properties.size())
        slots *= 2;
    m_byName.resize(slots);
    for (const TPropInfo* p : m_properties) {
        const std::size_t hash = TTextHashIgnoringCase()(p->Name());
        std::size_t at = hash & (slots - 1);
        // Linear probing: step to the next slot, wrapping around, until an empty slot or the same
        // name turns up.
        while (m_byName[at].Property && !SameText(m_byName[at].Property->Name(), p->Name()))
            at = (at + 1) & (slots - 1);
        // A name already in the table keeps its first slot.
        if (!m_byName[at].Property)
            m_byName[at] = {hash, p};
    }
}

// Exact type comparison, so an object of a descendant class gives false.
bool TClassInfo::Describes(const TObject& object) const { return typeid(object) == *m_type; }

bool TClassInfo::InheritsFrom(const TClassInfo& other) const
{
    // The walk starts at this class, so a class inherits from itself.
    for (const TClassInfo* c = this; c; c = c->m_parent)
        if (c == &other)
            return true;
    return false;
}

bool TClassInfo::InheritsFrom(std::string_view className) const
{
    for (const TClassInfo* c = this; c; c = c->m_parent)
        if (SameText(c->m_name, className))
            return true;
    return false;
}

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const
{
    const std::size_t hash = TTextHashIgnoringCase()(name);
    const std::size_t mask = m_byName.size() - 1;
    // Probing ends at the first empty slot, which always exists because the table is never more
    // than half full; comparing the stored hash first skips most string comparisons.
    for (std::size_t at = hash & mask; const TPropInfo* p = m_byName[at].Property; at = (at + 1) & mask)
        if (m_byName[at].Hash == hash && SameText(p->Name(), name))
            return p;
    return nullptr;
}

TObject* TClassInfo::Create(TComponent* owner) const
{
    // The factory is null for an abstract class or one without a usable constructor.
    if (!m_factory)
        throw EPropertyError("Cannot create an instance of " + m_name);
    return m_factory(owner);
}

namespace {

struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const { return CompareText(a, b) < 0; }
};

std::map<std::string, const TClassInfo*, CaseInsensitiveLess>& Registry()
{
    // A function-local static is constructed on first use, so registrations from static
    // initialisers in other files never find it unbuilt.
    static std::map<std::string, const TClassInfo*, CaseInsensitiveLess> registry;
    return registry;
}

}  // namespace

// A second class with the same name, ignoring case, replaces the first.
void RegisterClass(const TClassInfo& info) { Registry()[info.Name()] = &info; }

const TClassInfo* FindClass(std::string_view className)
{
    // The map's keys are std::string, so the view is copied for the search.
    auto it = Registry().find(std::string(className));
    return it == Registry().end() ? nullptr : it->second;
}

TObject* CreateObject(std::string_view className, TComponent* owner)
{
    const TClassInfo* info = FindClass(className);
    if (!info)
        throw EClassNotFound("Class " + std::string(className) + " not found");
    return info->Create(owner);
}

// ---------------------------------------------------------------------------------------
// Look-ups and walks

TPropertyRef FindProperty(TObject& instance, std::string_view path)
{
    TObject* current = &instance;
    std::string_view rest = path;
    for (;;) {
        const std::size_t dot = rest.find('.');
        // With no dot, substr(0, npos) is the whole remaining text, the last segment.
        const TPropInfo* info = current->ClassInfo().FindProperty(rest.substr(0, dot));
        if (!info)
            return {};
        // The reference carries the whole path as the caller wrote it, not just the last segment.
        if (dot == std::string_view::npos)
            return {current, info, std::string(path)};
        // "Font.Color" goes on only when "Font" is object-valued and readable; its object then
        // becomes the one searched for "Color".
        if (info->Kind() != tkClass || !info->HasGetter())
            return {};
        current = info->GetObject(*current);
        if (!current)
            return {};
        rest = rest.substr(dot + 1);
    }
}

namespace {

// `chain` holds the objects being walked, so that references that lead back are not followed.
bool Walk(TObject& instance, const std::function<bool(const TPropertyRef&)>& visit, const std::string& prefix,
          bool followReferences, std::vector<TObject*>& chain)
{
    // The current object stays on the chain while its sub-objects are walked.
    chain.push_back(&instance);
    for (const TPropInfo* info : instance.ClassInfo().Properties()) {
        TPropertyRef ref{&instance, info, prefix.empty() ? info->Name() : prefix + "." + info->Name()};
        if (!visit(ref))
            return false;
        // References are entered only when followReferences is set; owned objects are always
        // entered.
        if (info->Kind() != tkClass || !info->HasGetter() || !(info->IsOwnedObject() || followReferences))
            continue;
        TObject* sub = info->GetObject(instance);
        // An object already on the chain is not entered again, which ends cycles such as a child
        // referring to its parent.
        if (sub && std::find(chain.begin(), chain.end(), sub) == chain.end() &&
            !Walk(*sub, visit, ref.Path, followReferences, chain))
            return false;
    }
    chain.pop_back();
    return true;
}

}  // namespace

bool WalkProperties(TObject& instance, const std::function<bool(const TPropertyRef&)>& visit, std::string_view prefix,
                    bool followReferences)
{
    std::vector<TObject*> chain;
    // Leading and trailing blanks in the prefix are trimmed before it is used.
    return Walk(instance, visit, Trim(prefix), followReferences, chain);
}

TPropertyRef FindFirstPropertyPath(TObject& instance, std::string_view path, bool followReferences)
{
    TPropertyRef found;
    WalkProperties(
        instance,
        [&](const TPropertyRef& ref) {
            // Any other path lets the walk go on.
            if (!SameText(ref.Path, path))
                return true;
            found = ref;
            // Answering false stops the walk at the first match.
            return false;
        },
        {}, followReferences);
    return found;
}

std::vector<TPropertyRef> FindEveryPropertyPath(TObject& instance, std::string_view path, bool followReferences)
{
    std::vector<TPropertyRef> found;
    WalkProperties(
        instance,
        [&](const TPropertyRef& ref) {
            if (SameText(ref.Path, path))
                found.push_back(ref);
            // Always answers true, so the walk visits every property and collects all matches.
            return true;
        },
        {}, followReferences);
    return found;
}
