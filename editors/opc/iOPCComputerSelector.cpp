/*
 * Builds the computer picker's tree from the OPC library's network browse. Setup loads the top
 * level. Each network or domain node carries a heap TNetObject copy of its library entry plus a
 * placeholder child, and expanding the node swaps the placeholder for the level the library
 * returns for that entry. Computers become leaf nodes known only by their picture; selecting one
 * copies its text into m_computerName and enables OK. Every library call uses m_session, so a
 * session must be set before Setup; the toolkit's runner at the end opens one around each showing.
 */
#include "editors/opc/iOPCComputerSelector.h"

#include "components/iOPCDLLLoader.h"
#include "components/iTypes.h"
#include "editors/opc/iOPCSelectors_p.h"
#include "editors/toolkit/iEditorBasicComponents.h"
#include "platform/core/Scoped.h"
#include "platform/core/StrUtils.h"
#include "platform/gui/Cursors.h"

#include <memory>

// The item selector also uses this text. A node whose single child has exactly this text counts as
// not loaded yet.
const char* const kUnknownNodeText = "(Unknown)";

// True only for exactly one child. A loaded level with no items has no children at all, so it is
// never loaded again.
bool HasOnlyPlaceholder(const TTreeNode& node) { return node.Count() == 1 && node.Item(0)->Text() == kUnknownNodeText; }

// ---------------------------------------------------------------------------------------------
// TNetObject

namespace {

// Null texts from the library become empty strings, so TNetObject fields and node captions are
// never built from a null pointer.
std::string TextOf(const char* text) { return text ? text : ""; }

}  // namespace

TNetObject::TNetObject(const TiNetData& data)
    : Kind(data.Kind),
      Scope(data.Scope),
      Type(data.Type),
      DisplayType(data.DisplayType),
      Usage(data.Usage),
      LocalName(TextOf(data.LocalName)),
      RemoteName(TextOf(data.RemoteName)),
      Comment(TextOf(data.Comment)),
      Provider(TextOf(data.Provider))
{
}

// The returned pointers point into this object's strings, so the entry is usable only while this
// TNetObject lives and its strings stay unchanged.
TiNetData TNetObject::NetData()
{
    // Value-initialized, so any field not assigned below stays zero.
    TiNetData data{};
    // Valid is 1 here, whereas the top-level request in AddBranch passes a value-initialized entry
    // whose Valid is 0.
    data.Valid = 1;
    data.Kind = Kind;
    data.Scope = Scope;
    data.Type = Type;
    data.DisplayType = DisplayType;
    data.Usage = Usage;
    // The library reads the texts while the level opens; it never writes them.
    data.LocalName = LocalName.data();
    data.RemoteName = RemoteName.data();
    data.Comment = Comment.data();
    data.Provider = Provider.data();
    return data;
}

// ---------------------------------------------------------------------------------------------
// TiOPCComputerSelectorForm

TiOPCComputerSelectorForm::TiOPCComputerSelectorForm(TComponent* owner) : TForm(owner)
{
    // The description must be read first: it creates the Tree and OKButton controls that
    // FindControl looks up next.
    ReadDescription(OPCSelectorResource("iOPCComputerSelector"));
    SetKeyPreview(true);
    m_tree = FindControl<TTreeView>("Tree");
    m_okButton = FindControl<TButton>("OKButton");
    LoadOPCSelectorImages(m_images, "OPCSELECTORCOMPUTER");
    // The tree points at the member image list; the destructor detaches it again.
    m_tree->SetImages(&m_images);
    m_tree->OnChange = TTVChangedEvent::Bind(this, &TiOPCComputerSelectorForm::TreeChange);
    m_tree->OnExpanding = TTVExpandingEvent::Bind(this, &TiOPCComputerSelectorForm::TreeExpanding);
    // Frees each node's TNetObject as the tree deletes the node, including during Clear.
    m_tree->OnDeletion = TTVChangedEvent::Bind(this, &TiOPCComputerSelectorForm::TreeDeletion);
    m_tree->OnDblClick = TNotifyEvent::Bind(this, &TiOPCComputerSelectorForm::TreeDblClick);
    m_tree->OnKeyDown = TKeyEvent::Bind(this, &TiOPCComputerSelectorForm::TreeKeyDown);
}

TiOPCComputerSelectorForm::~TiOPCComputerSelectorForm()
{
    // The nodes' network objects go with the nodes; the tree goes after the image list.
    m_tree->Clear();
    m_tree->SetImages(nullptr);
}

void TiOPCComputerSelectorForm::Setup()
{
    // Clear fires the deletion handler for every node, so the previous objects are freed before
    // the top level loads again.
    m_tree->Clear();
    AddBranch(nullptr);
}

void TiOPCComputerSelectorForm::AddBranch(TTreeNode* node)
{
    // A null node means the top level. Otherwise the node is a network or domain, because only
    // those get a placeholder, and so only they reach this call through expansion with their Data
    // set.
    const TiNetData level = node ? static_cast<TNetObject*>(node->Data)->NetData() : TiNetData{};
    OPCDLLEditorComputerBranchOpen(m_session, level);
    // The level is closed on every path, even if reading its items throws; items are read only
    // between the open and the close.
    TScopeExit close([this] { OPCDLLEditorComputerBranchClose(m_session); });
    AddBranchItems(node);
}

void TiOPCComputerSelectorForm::AddBranchItems(TTreeNode* node)
{
    // Counts the items of the level opened in AddBranch.
    const int count = OPCDLLEditorComputerBranchGetItemCount(m_session);
    for (int i = 0; i < count; ++i) {
        TiNetData data{};
        OPCDLLEditorComputerBranchGetItemData(m_session, i, data);
        const std::string name = TextOf(data.RemoteName);
        if (data.Kind == inrtNetwork || data.Kind == inrtDomain) {
            // Ownership passes to the node's Data on release; TreeDeletion frees the object.
            auto object = std::make_unique<TNetObject>(data);
            TTreeNode* child = m_tree->AddChild(node, name, object.release());
            const int image = data.Kind == inrtNetwork ? imNetwork : imDomain;
            child->SetImageIndex(image);
            child->SetSelectedIndex(image);
            // The placeholder gives the node an expand button; TreeExpanding replaces it with the
            // real level.
            m_tree->AddChild(child, kUnknownNodeText);
        } else if (data.Kind == inrtComputer) {
            TTreeNode* child = m_tree->AddChild(node, name);
            child->SetImageIndex(imComputer);
            child->SetSelectedIndex(imComputer);
            // When no name was preset, the first computer listed sets the name to "Local".
            if (Trim(m_computerName).empty())
                m_computerName = "Local";
        }
    }
}

void TiOPCComputerSelectorForm::TreeChange(TObject*, TTreeNode* node)
{
    // Computer nodes carry no data, so the image index is what identifies them.
    const bool computer = node && node->ImageIndex() == imComputer;
    // Selecting a network or domain clears the name, so a later OK cannot return a stale computer.
    m_computerName = computer ? node->Text() : std::string();
    m_okButton->SetEnabled(computer);
}

void TiOPCComputerSelectorForm::TreeExpanding(TObject*, TTreeNode* node, bool&)
{
    // A node that is already loaded expands as usual, with no library call.
    if (!HasOnlyPlaceholder(*node))
        return;
    // The placeholder goes first, so the loaded items become the node's only children.
    node->Item(0)->Delete();
    // The hourglass shows while the library browses; the guard restores the cursor when it leaves
    // scope.
    TScreenCursorGuard hourglass(crHourGlass);
    AddBranch(node);
}

void TiOPCComputerSelectorForm::TreeDeletion(TObject*, TTreeNode* node)
{
    // Computer and placeholder nodes hold null Data, and deleting null does nothing.
    delete static_cast<TNetObject*>(node->Data);
    node->Data = nullptr;
}

bool TiOPCComputerSelectorForm::ComputerSelected() const
{
    const TTreeNode* node = m_tree->Selected();
    return node && node->ImageIndex() == imComputer;
}

void TiOPCComputerSelectorForm::TreeDblClick(TObject*)
{
    if (ComputerSelected())
        SetModalResult(mrOk);
}

void TiOPCComputerSelectorForm::TreeKeyDown(TObject*, int& key, TShiftState)
{
    // Enter closes with OK only while a computer is selected.
    ConfirmOnEnter(*this, key, ComputerSelected());
}

PRAVIX_PUBLISH(TiOPCComputerSelectorForm)

// ---------------------------------------------------------------------------------------------
// The computer picker of the editor toolkit

namespace {

// The picker has no browse session of its own; the dialog browses with one opened for its
// showing, as the library answers nothing to a session it never handed out.
bool RunComputerSelector(TComponent& owner, std::string& computerName)
{
    // Each showing starts its own session. The scope guard stops it on every exit, including
    // exceptions from the form.
    const int session = OPCDLLEditorSessionStart();
    TScopeExit stop([session] { OPCDLLEditorSessionStop(session); });
    const auto form = std::make_unique<TiOPCComputerSelectorForm>(&owner);
    form->SetSession(session);
    // The name is set before Setup, so the "Local" default applies only when the incoming name is
    // blank.
    form->SetComputerName(computerName);
    form->Setup();
    if (form->ShowModal() != mrOk)
        return false;
    // The caller's name changes only when the dialog closes with OK.
    computerName = form->ComputerName();
    return true;
}

// The comma expression registers the runner during static initialization, so the toolkit's picker
// reaches RunComputerSelector without calling it directly.
const bool g_runnerRegistered = (SetComputerSelectorRunner(RunComputerSelector), true);

}  // namespace
