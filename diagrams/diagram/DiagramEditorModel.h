#pragma once
// The editing side of a diagram control, without the toolkit: the web of
// a shown diagram (its spatial collections, bounding and paged bounding,
// the Diagram, content, view and panel model) and what the editor adds to
// it: drawing each shown node and its selection into the content, keeping
// the shown nodes and prototypes as connection targets, and the commander.
//
// A node's drawing (and its selection's) is the subscription of its
// Renderable, kept in a small counted block under a key of this editor:
// the show block of the first editor that shows a node sits in the node's
// drawing (DiagramComponent), every other block in the node's Tags (a
// counted handle that std::any holds in place).  Under the show key the
// block also holds the node's two watches, so a shown node costs one
// block.  A node is shown, connected and watched (its Invalidated and
// Reallocated events) from the moment its range is added until its range
// is removed; removal undoes the three in reverse: unsubscribe,
// disconnect, hide.
//
// Built in two phases: the members first, then the diagram asks for its
// panel only when it is used.  Behaviours (the input routing, paging,
// expanding) are started on it by their own libraries.
#include <memory>

#include "basis/base/Event.h"
#include "diagrams/diagram/Diagram.h"
#include "diagrams/diagram/DiagramCommander.h"
#include "diagrams/diagram/DiagramPanelModel.h"
#include "diagrams/geometric/Paging.h"

namespace Corvanta::Diagrams::Controls {

class DiagramEditorModel {
public:
    using EditorEvent = Base::Event<DiagramEditorModel&>;

    // The clipboard defaults to DiagramBuffer::Instance().
    DiagramEditorModel();
    explicit DiagramEditorModel(DiagramBuffer& buffer);
    DiagramEditorModel(const DiagramEditorModel&) = delete;
    DiagramEditorModel& operator=(const DiagramEditorModel&) = delete;
    // Shows no graph any more (every node hidden and disconnected) first.
    ~DiagramEditorModel();

    Controls::Diagram& Diagram() noexcept { return diagram_; }
    Controls::DiagramContent& Content() noexcept { return content_; }
    Controls::DiagramView& View() noexcept { return view_; }
    // Shared, so that posted work (the expander's steps) can hold it weakly.
    const std::shared_ptr<DiagramPanelModel>& Panel() const noexcept { return panel_; }
    DiagramCommander& Commander() noexcept { return commander_; }
    DiagramCollections& Collections() noexcept { return collections_; }
    Printing::PagedBounding& PagedBounding() noexcept { return paged_; }
    const Printing::PageLayout& PageLayout() const noexcept { return paged_.Layout(); }
    EditorEvent& PageLayoutChanged() noexcept { return pageLayoutChanged_; }
    // The geometric components of every shown node and prototype.
    Geometric::ConnectingGeometricCollection& Connecting() noexcept { return connecting_; }

    // Whether the node's drawing (its selection's) is shown by this editor.
    bool IsShown(IDiagramNode& node) const;
    bool IsSelectionShown(IDiagramNode& node) const;

private:
    void Wire();
    void OnAdded(const DiagramNodeRangeEventArgs& e);
    void OnRemoved(const DiagramNodeRangeEventArgs& e);
    void OnInvalidated(IDiagramNode& node);
    // The direct watches: the first reports to the node's show block, the
    // second to the node's drawing.
    static void WatchedInvalidated(void* block, Graphs::Component& source);
    static void WatchedReallocated(void* drawing, Graphs::Component& source);
    void Show(IDiagramNode& node);
    void Hide(IDiagramNode& node);
    void ShowSelection(IDiagramNode& node);
    void HideSelection(IDiagramNode& node);
    void ShowUnder(const void* key, IDiagramNode& node, const Renderable& renderable);
    void HideUnder(const void* key, IDiagramNode& node);
    // Hides the node's drawing (or its selection's) and draws it again, as
    // HideUnder then ShowUnder do, reusing the tag's entry.
    void Redraw(IDiagramNode& node, bool selection);

    struct ShownBlock;
    class ShownTag;
    void OnShownInvalidated(ShownBlock& block);
    void RedrawIn(const ShownTag& shown, IDiagramNode& node, bool selection);
    // The block under the key (in the drawing's slot or the node's tags),
    // or null.
    static ShownBlock* BlockOf(IDiagramNode& node, const void* key);

    DiagramCollections collections_;
    Printing::PagedBounding paged_;
    Controls::Diagram diagram_;
    Controls::DiagramContent content_;
    Controls::DiagramView view_;
    std::shared_ptr<DiagramPanelModel> panel_;
    Geometric::ConnectingGeometricCollection connecting_;
    DiagramCommander commander_;
    const char showKey_ = 0;
    const char selectionKey_ = 0;
    EditorEvent pageLayoutChanged_;
    std::vector<Base::Subscription> own_;
};

}  // namespace Corvanta::Diagrams::Controls
