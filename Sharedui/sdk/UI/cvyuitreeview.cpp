/*
 * Implements the tree and table views on one shared CVyUIItemViewImpl, whose m_tree flag selects
 * the Qt widget. A kit model reaches Qt through an adapter: SetModel() wraps the model, and the
 * frontend widget owns the wrapper and frees it on replacement. Indexes are translated at this
 * border, by ToQt() on the way in and ToKit() on the way out with a signal. Each model change
 * brings a new Qt selection model, so the selection relay is connected again afterwards. The
 * widget may outlive the impl, whose destructor therefore cuts the back pointer, the relay and the
 * model.
 */
#include "sharedui/cvyuitreeview.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>

#include "UI/Impl/cvyuiitemviewimpl.h"
#include "UI/Impl/qt/frontend/cvyuitreeviewfrontend.h"
#include "sharedui/cvyuiabstractitemmodelfrontend.h"

namespace VyUIKit
{
namespace
{
// Both public views install a CVyUIItemViewImpl, so the same unchecked cast serves the tree and
// the table.
CVyUIItemViewImpl* Impl(CVyUIBaseViewImpl* impl) { return static_cast<CVyUIItemViewImpl*>(impl); }

QAbstractItemView::SelectionMode MapMode(int mode)
{
  // The numbers 0 to 4 are taken over as Qt's own mode values. Anything else, such as 7, selects
  // single items.
  return mode >= 0 && mode <= 4 ? QAbstractItemView::SelectionMode(mode) : QAbstractItemView::SingleSelection;
}

QHeaderView::ResizeMode MapResize(int mode)
{
  switch (mode) {
  case 0: return QHeaderView::Interactive;
  case 2: return QHeaderView::Fixed;
  case 3: return QHeaderView::ResizeToContents;
  // Covers 1 as well as unknown numbers.
  default: return QHeaderView::Stretch;
  }
}

QAbstractItemView::SelectionBehavior MapBehavior(int behavior)
{
  switch (behavior) {
  case 1: return QAbstractItemView::SelectRows;
  case 2: return QAbstractItemView::SelectColumns;
  // Covers 0 as well as unknown numbers.
  default: return QAbstractItemView::SelectItems;
  }
}

QItemSelectionModel::SelectionFlags MapFlag(int flag)
{
  // Compared as whole values, not as bits: 2 and 32 combined make 34, which matches no case and
  // gives NoUpdate. A new combination needs a case of its own.
  switch (flag) {
  case 1: return QItemSelectionModel::Clear;
  case 2: return QItemSelectionModel::Select;
  case 3: return QItemSelectionModel::ClearAndSelect;
  case 4: return QItemSelectionModel::Deselect;
  case 32: return QItemSelectionModel::Rows;
  case 64: return QItemSelectionModel::Columns;
  default: return QItemSelectionModel::NoUpdate;
  }
}

Qt::Alignment MapAlignment(int alignment)
{
  // Also matched whole: left with top, 1 + 32 = 33, falls through to AlignCenter.
  switch (alignment) {
  case 1: return Qt::AlignLeft;
  case 2: return Qt::AlignRight;
  case 4: return Qt::AlignHCenter;
  case 32: return Qt::AlignTop;
  case 64: return Qt::AlignBottom;
  case 128: return Qt::AlignVCenter;
  default: return Qt::AlignCenter;
  }
}

// The header that carries the columns, for either kind of view. A null view passes through the
// casts and gives null, so callers can hand in View() untested.
QHeaderView* Header(QAbstractItemView* view)
{
  if (auto* tree = qobject_cast<QTreeView*>(view))
    return tree->header();
  if (auto* table = qobject_cast<QTableView*>(view))
    return table->horizontalHeader();
  return nullptr;
}
} // namespace

void CVyUIItemViewImpl::SetCurrentIndex(const CVyUIModelIndex& index)
{
  // Kept even without a view, so currentIndex() returns it. If ToQt() cannot map the index, Qt is
  // given an invalid one, which leaves the view with no current item.
  m_current = index;
  if (QAbstractItemView* view = View())
    view->setCurrentIndex(ToQt(index));
}

void CVyUIItemViewImpl::SetSelectionMode(int mode)
{
  if (QAbstractItemView* view = View())
    view->setSelectionMode(MapMode(mode));
  // Repeating this is harmless: ConnectSelection() drops the old relay first, so a selection
  // change is not reported twice.
  ConnectSelection();
}

void CVyUIItemViewImpl::SetSelectionBehavior(int behavior)
{
  if (QAbstractItemView* view = View())
    view->setSelectionBehavior(MapBehavior(behavior));
}

void CVyUIItemViewImpl::SelectRow(int flag, const CVyUIModelIndex& index)
{
  QAbstractItemView* view = View();
  // A view that has not been given a model has no selection model either.
  if (!view || !view->model() || !view->selectionModel())
    return;
  const QModelIndex target = view->model()->index(index.row(), index.column());
  // Changes the selection and leaves the view's current item where it is.
  view->selectionModel()->select(target, MapFlag(flag));
}

void CVyUIItemViewImpl::SetSortingEnabled(bool enabled)
{
  // Sorting and column calls belong to QTreeView and QTableView separately, not to their common
  // base, so this method and the next two try each type. Without a matching widget they do
  // nothing.
  if (auto* tree = qobject_cast<QTreeView*>(Handle()))
    tree->setSortingEnabled(enabled);
  else if (auto* table = qobject_cast<QTableView*>(Handle()))
    table->setSortingEnabled(enabled);
}

void CVyUIItemViewImpl::SetColumnWidth(int column, int width)
{
  if (auto* tree = qobject_cast<QTreeView*>(Handle()))
    tree->setColumnWidth(column, width);
  else if (auto* table = qobject_cast<QTableView*>(Handle()))
    table->setColumnWidth(column, width);
}

void CVyUIItemViewImpl::SetColumnHidden(int column, bool hidden)
{
  if (auto* tree = qobject_cast<QTreeView*>(Handle()))
    tree->setColumnHidden(column, hidden);
  else if (auto* table = qobject_cast<QTableView*>(Handle()))
    table->setColumnHidden(column, hidden);
}

void CVyUIItemViewImpl::SetHeaderResizeSection(int mode, int section)
{
  // The sections come from the model: with 3 columns 0 to 2 are accepted, and before a model is
  // set the count is 0 and the call is dropped. Set the model first.
  QHeaderView* header = Header(View());
  // Qt asserts on a section it does not have.
  if (!header || section < 0 || section >= header->count())
    return;
  header->setSectionResizeMode(section, MapResize(mode));
}

void CVyUIItemViewImpl::SetHeaderStretchLastSection(bool stretch)
{
  if (QHeaderView* header = Header(View()))
    header->setStretchLastSection(stretch);
}

CVyUIItemViewImpl::CVyUIItemViewImpl(CVyUIBaseView* pub, bool tree)
  : CVyUIBaseViewImpl(pub), m_tree(tree), m_itemClicked(pub), m_itemDoubleClicked(pub), m_selectionChanged(pub),
    m_keyWentDown(pub), m_collapsed(pub), m_expanded(pub)
{}

CVyUIItemViewImpl::~CVyUIItemViewImpl()
{
  // The relay's lambda captures this impl directly and not through the back pointer, so clearing
  // that pointer would not stop it. It must be cut here.
  QObject::disconnect(m_selectionRelay);
  // The Qt view is deleted later and may still lay itself out: it must not reach a kit model
  // that goes with this view.
  if (auto* tree = qobject_cast<CVyUITreeViewFrontend*>(Handle())) {
    // Cleared before the model is removed, so signals raised by the removal find no impl to report
    // to.
    tree->SetImpl(nullptr);
    // Also deletes the adapter, since the frontend frees the one it is replacing.
    tree->setQModel(nullptr);
  } else if (auto* table = qobject_cast<CVyUITableViewFrontend*>(Handle())) {
    table->SetImpl(nullptr);
    table->setQModel(nullptr);
  }
}

QString CVyUIItemViewImpl::GetFrontendClassName() const
{
  return m_tree ? QStringLiteral("CVyUITreeViewFrontend") : QStringLiteral("CVyUITableViewFrontend");
}

void CVyUIItemViewImpl::CreateFrontendControl()
{
  QAbstractItemView* view = nullptr;
  // Keys, double clicks, collapsing and expanding are wired for the tree alone. A table reports
  // clicks and selection changes, which are the two signals CVyUITableView offers.
  if (m_tree) {
    auto* tree = new CVyUITreeViewFrontend;
    // The lambdas below reach the impl through this pointer.
    tree->SetImpl(this);
    view = tree;
    QObject::connect(tree, &CVyUITreeViewFrontend::keyWentDown, tree, [tree](int key, int) {
      if (CVyUIItemViewImpl* impl = tree->GetImpl())
        impl->OnKeyWentDown(key);
    });
    QObject::connect(tree, &QTreeView::doubleClicked, tree, [tree](const QModelIndex& index) {
      // ToKit() puts m_pModel into the index it builds, so without a model nothing is emitted.
      if (CVyUIItemViewImpl* impl = tree->GetImpl(); impl && impl->m_pModel)
        impl->m_itemDoubleClicked.Emit(impl->ToKit(index));
    });
    QObject::connect(tree, &QTreeView::collapsed, tree, [tree](const QModelIndex& index) {
      if (CVyUIItemViewImpl* impl = tree->GetImpl(); impl && impl->m_pModel)
        impl->m_collapsed.Emit(impl->ToKit(index));
    });
    QObject::connect(tree, &QTreeView::expanded, tree, [tree](const QModelIndex& index) {
      if (CVyUIItemViewImpl* impl = tree->GetImpl(); impl && impl->m_pModel)
        impl->m_expanded.Emit(impl->ToKit(index));
    });
  } else {
    auto* table = new CVyUITableViewFrontend;
    table->SetImpl(this);
    view = table;
  }
  GetPublic()->setHandle(view);
  // Through the frontend's back reference: the frontend may outlive this implementation.
  QObject::connect(view, &QAbstractItemView::clicked, view, [view](const QModelIndex& index) {
    // The captured view has the common base type, which has no GetImpl(), so the concrete frontend
    // must be found first.
    CVyUIItemViewImpl* impl = nullptr;
    if (auto* tree = qobject_cast<CVyUITreeViewFrontend*>(view))
      impl = tree->GetImpl();
    else if (auto* table = qobject_cast<CVyUITableViewFrontend*>(view))
      impl = table->GetImpl();
    if (impl && impl->m_pModel)
      impl->m_itemClicked.Emit(impl->ToKit(index));
  });
}

QAbstractItemView* CVyUIItemViewImpl::View() const { return qobject_cast<QAbstractItemView*>(Handle()); }

QModelIndex CVyUIItemViewImpl::ToQt(const CVyUIModelIndex& index) const
{
  CVyUIAbstractItemModelFrontend* adapter = nullptr;
  if (auto* tree = qobject_cast<CVyUITreeViewFrontend*>(Handle()))
    adapter = tree->adapter();
  else if (auto* table = qobject_cast<CVyUITableViewFrontend*>(Handle()))
    adapter = table->adapter();
  // Without an adapter, that is before a model is set, the result is an invalid index.
  return adapter ? adapter->ToQt(index) : QModelIndex();
}

CVyUIModelIndex CVyUIItemViewImpl::ToKit(const QModelIndex& index) const
{
  // An invalid Qt index becomes row -1, column -1 and a null pointer, still tied to the current
  // model.
  if (!index.isValid())
    return CVyUIModelIndex(-1, -1, nullptr, m_pModel);
  // The internal pointer is carried over unchanged. Together with row and column it lets the kit
  // model recognise its item.
  return CVyUIModelIndex(index.row(), index.column(), index.internalPointer(), m_pModel);
}

// Puts a kit model under the view, or removes it when null. The kit model itself is not deleted
// here. A fresh adapter is made even for the model already in use, so the view's selection starts
// anew.
void CVyUIItemViewImpl::SetModel(CVyUIAbstractItemModel* model)
{
  // Set before the adapter is installed, so indexes converted during the change carry the new
  // model.
  m_pModel = model;
  CVyUIAbstractItemModelFrontend* adapter = nullptr;
  if (model) {
    // The second argument is true for a table and false for a tree.
    adapter = new CVyUIAbstractItemModelFrontend(nullptr, !m_tree);
    adapter->setModel(model);
  }
  // setQModel() takes ownership of the adapter and frees the previous one.
  if (auto* tree = qobject_cast<CVyUITreeViewFrontend*>(Handle()))
    tree->setQModel(adapter);
  else if (auto* table = qobject_cast<CVyUITableViewFrontend*>(Handle()))
    table->setQModel(adapter);
  else
    delete adapter;
  // The view now has another selection model. The old relay was attached to the one being
  // discarded.
  ConnectSelection();
}

void CVyUIItemViewImpl::ConnectSelection()
{
  // Does nothing the first time, when the connection is still empty; later it prevents duplicate
  // reports.
  QObject::disconnect(m_selectionRelay);
  QAbstractItemView* view = View();
  // No relay exists after this return. The next SetModel() or SetSelectionMode() tries again.
  if (!view || !view->selectionModel())
    return;
  // The view is the context object, so the relay also ends with the view.
  m_selectionRelay = QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                                      [this] { m_selectionChanged.Emit(); });
}

// The second argument is 0 for every key; modifiers are not passed on.
void CVyUIItemViewImpl::OnKeyWentDown(int key) { m_keyWentDown.Emit(key, 0); }

// Tree view.

CVyUITreeView::CVyUITreeView()
{
  // true asks for the tree widget.
  auto* impl = new CVyUIItemViewImpl(this, true);
  SetImpl(impl);
  impl->CreateFrontendControl();
}
CVyUITreeView::~CVyUITreeView() = default;

void CVyUITreeView::setModel(CVyUIAbstractItemModel* model) { Impl(ViewImpl())->SetModel(model); }
CVyUIAbstractItemModel* CVyUITreeView::getModel() const { return Impl(ViewImpl())->m_pModel; }

void CVyUITreeView::setCurrentIndex(CVyUIModelIndex index) { Impl(ViewImpl())->SetCurrentIndex(index); }

CVyUIModelIndex CVyUITreeView::currentIndex() const { return Impl(ViewImpl())->m_current; }

void CVyUITreeView::setSelectionMode(UISelectionMode mode) { Impl(ViewImpl())->SetSelectionMode(mode); }
void CVyUITreeView::setSelectionBehavior(UISelectionBehavior behavior) { Impl(ViewImpl())->SetSelectionBehavior(behavior); }
void CVyUITreeView::selectRow(UISelectionFlag flag, CVyUIModelIndex index) { Impl(ViewImpl())->SelectRow(flag, index); }
void CVyUITreeView::setSortingEnabled(bool enabled) { Impl(ViewImpl())->SetSortingEnabled(enabled); }
void CVyUITreeView::setColumnWidth(int column, int width) { Impl(ViewImpl())->SetColumnWidth(column, width); }
void CVyUITreeView::setColumnHidden(int column, bool hidden) { Impl(ViewImpl())->SetColumnHidden(column, hidden); }

void CVyUITreeView::setHeaderResizeSection(UIHeaderResizeMode mode)
{
  // Without a section the mode applies to all columns at once, so no range test is needed here.
  if (auto* tree = qobject_cast<QTreeView*>(getHandle()))
    tree->header()->setSectionResizeMode(MapResize(mode));
}

void CVyUITreeView::setHeaderResizeSection(UIHeaderResizeMode mode, int section)
{
  Impl(ViewImpl())->SetHeaderResizeSection(mode, section);
}

void CVyUITreeView::setHeaderStretchLastSection(bool stretch) { Impl(ViewImpl())->SetHeaderStretchLastSection(stretch); }

void CVyUITreeView::setHeaderAlignment(UIHeaderAlignment alignment)
{
  // This is the default for header sections; an alignment supplied by the model for a section
  // takes precedence.
  if (auto* tree = qobject_cast<QTreeView*>(getHandle()))
    tree->header()->setDefaultAlignment(MapAlignment(alignment));
}

void CVyUITreeView::setAutoScroll(bool enabled)
{
  if (auto* tree = qobject_cast<QTreeView*>(getHandle()))
    tree->setAutoScroll(enabled);
}

void CVyUITreeView::setExpandsOnDoubleClick(bool enabled)
{
  if (auto* tree = qobject_cast<QTreeView*>(getHandle()))
    tree->setExpandsOnDoubleClick(enabled);
}

void CVyUITreeView::setParentNodeIcon(const QIcon&) {}
void CVyUITreeView::setChildNodeIcon(const QIcon&) {}

void CVyUITreeView::setAlternatingRowColors(bool enabled)
{
  if (QAbstractItemView* view = Impl(ViewImpl())->View())
    view->setAlternatingRowColors(enabled);
}

void CVyUITreeView::setRootIsDecorated(bool decorated)
{
  if (auto* tree = qobject_cast<QTreeView*>(getHandle()))
    tree->setRootIsDecorated(decorated);
}

void CVyUITreeView::setExpand(CVyUIModelIndex index)
{
  // An index that cannot be mapped arrives as invalid, which QTreeView ignores. The same holds for
  // setCollapse().
  if (auto* tree = qobject_cast<QTreeView*>(getHandle()))
    tree->expand(Impl(ViewImpl())->ToQt(index));
}

void CVyUITreeView::setCollapse(CVyUIModelIndex index)
{
  if (auto* tree = qobject_cast<QTreeView*>(getHandle()))
    tree->collapse(Impl(ViewImpl())->ToQt(index));
}

void CVyUITreeView::expandAll()
{
  if (auto* tree = qobject_cast<QTreeView*>(getHandle()))
    tree->expandAll();
}

void CVyUITreeView::collapseAll()
{
  if (auto* tree = qobject_cast<QTreeView*>(getHandle()))
    tree->collapseAll();
}

void CVyUITreeView::clearSelection()
{
  // Clears the selection but not the current item. Listeners of selectionChanged are told if
  // something was selected.
  if (QAbstractItemView* view = Impl(ViewImpl())->View())
    if (view->selectionModel())
      view->selectionModel()->clearSelection();
}

void CVyUITreeView::setMoveCursorMode(bool enabled)
{
  // Switches the wrapping cell-by-cell movement in the frontend's moveCursor().
  if (auto* tree = qobject_cast<CVyUITreeViewFrontend*>(getHandle()))
    tree->setMoveCursorMode(enabled);
}

CVyUISignal<void(const CVyUIModelIndex&)>& CVyUITreeView::itemClicked() { return Impl(ViewImpl())->m_itemClicked; }
CVyUISignal<void(const CVyUIModelIndex&)>& CVyUITreeView::itemDoubleClicked() { return Impl(ViewImpl())->m_itemDoubleClicked; }
CVyUISignal<void()>& CVyUITreeView::selectionChanged() { return Impl(ViewImpl())->m_selectionChanged; }
CVyUISignal<void(int, int)>& CVyUITreeView::keyWentDown() { return Impl(ViewImpl())->m_keyWentDown; }
CVyUISignal<void(const CVyUIModelIndex&)>& CVyUITreeView::collapsed() { return Impl(ViewImpl())->m_collapsed; }
CVyUISignal<void(const CVyUIModelIndex&)>& CVyUITreeView::expanded() { return Impl(ViewImpl())->m_expanded; }

// Table view.

CVyUITableView::CVyUITableView()
{
  // false asks for the table widget.
  auto* impl = new CVyUIItemViewImpl(this, false);
  SetImpl(impl);
  impl->CreateFrontendControl();
}
CVyUITableView::~CVyUITableView() = default;

void CVyUITableView::setModel(CVyUIAbstractItemModel* model) { Impl(ViewImpl())->SetModel(model); }
CVyUIAbstractItemModel* CVyUITableView::getModel() const { return Impl(ViewImpl())->m_pModel; }

void CVyUITableView::setSelectionMode(UISelectionMode mode) { Impl(ViewImpl())->SetSelectionMode(mode); }
void CVyUITableView::setSelectionBehavior(UISelectionBehavior behavior) { Impl(ViewImpl())->SetSelectionBehavior(behavior); }
void CVyUITableView::setCurrentIndex(CVyUIModelIndex index) { Impl(ViewImpl())->SetCurrentIndex(index); }
CVyUIModelIndex CVyUITableView::currentIndex() const { return Impl(ViewImpl())->m_current; }
void CVyUITableView::selectRow(UISelectionFlag flag, CVyUIModelIndex index) { Impl(ViewImpl())->SelectRow(flag, index); }
void CVyUITableView::setSortingEnabled(bool enabled) { Impl(ViewImpl())->SetSortingEnabled(enabled); }
void CVyUITableView::setColumnWidth(int column, int width) { Impl(ViewImpl())->SetColumnWidth(column, width); }
void CVyUITableView::setColumnHidden(int column, bool hidden) { Impl(ViewImpl())->SetColumnHidden(column, hidden); }

void CVyUITableView::setHorizontalHeaderResizeSection(UIHeaderResizeMode mode, int section)
{
  Impl(ViewImpl())->SetHeaderResizeSection(mode, section);
}

void CVyUITableView::setHorizontalHeaderStretchLastSection(bool stretch)
{
  Impl(ViewImpl())->SetHeaderStretchLastSection(stretch);
}

void CVyUITableView::setHorzScrollBarDisable(bool disable)
{
  // Passing false forces the bar on, so it shows even when the columns fit.
  if (auto* table = qobject_cast<QTableView*>(getHandle()))
    table->setHorizontalScrollBarPolicy(disable ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
}

int CVyUITableView::columnWidth(int column) const
{
  auto* table = qobject_cast<QTableView*>(getHandle());
  // 0 stands for a missing table, and Qt gives 0 for a hidden column too.
  return table ? table->columnWidth(column) : 0;
}

void CVyUITableView::setVerticalHeaderHidden(bool hidden)
{
  if (auto* table = qobject_cast<QTableView*>(getHandle()))
    table->verticalHeader()->setHidden(hidden);
}

void CVyUITableView::openPersistentEditor(const CVyUIModelIndex& index)
{
  CVyUIItemViewImpl* impl = Impl(ViewImpl());
  const QModelIndex qtIndex = impl->ToQt(index);
  // An editor needs a real cell, so an index that does not map is dropped.
  if (QAbstractItemView* view = impl->View(); view && qtIndex.isValid())
    view->openPersistentEditor(qtIndex);
}

CVyUISignal<void(const CVyUIModelIndex&)>& CVyUITableView::itemClicked() { return Impl(ViewImpl())->m_itemClicked; }
CVyUISignal<void()>& CVyUITableView::selectionChanged() { return Impl(ViewImpl())->m_selectionChanged; }
} // namespace VyUIKit

// Frontends.

namespace
{
// Puts a new adapter under a view and frees the one it replaces with its selection model.
void replaceAdapter(QAbstractItemView* view, CVyUIAbstractItemModelFrontend*& current,
                    CVyUIAbstractItemModelFrontend* adapter)
{
  // Refers to the frontend's own m_pAdapter. The new adapter must be null or a different object
  // from the current one, because the previous adapter is deleted at the end.
  CVyUIAbstractItemModelFrontend* previous = current;
  // Fetched before setModel(), which gives the view a new selection model and does not delete the
  // old one.
  QItemSelectionModel* oldSelection = view->selectionModel();
  // Updated before setModel(), so a call to adapter() made during the switch returns the new one.
  current = adapter;
  view->setModel(adapter);
  // The comparison protects a selection model the view is still using. deleteLater() postpones the
  // deletion until control returns to the event loop.
  if (oldSelection && oldSelection != view->selectionModel())
    oldSelection->deleteLater();
  // Comes last, when the view has let go of it. Deleting null, as on the first call, is harmless.
  delete previous;
}
} // namespace

CVyUITreeViewFrontend::CVyUITreeViewFrontend() : QTreeView(nullptr) {}
CVyUITreeViewFrontend::~CVyUITreeViewFrontend()
{
  // The view is detached before its adapter is deleted, because the QTreeView base destructor
  // still runs after this body. The adapter is already null if the impl's destructor removed it.
  setModel(nullptr);
  delete m_pAdapter;
}

void CVyUITreeViewFrontend::setQModel(CVyUIAbstractItemModelFrontend* adapter)
{
  replaceAdapter(this, m_pAdapter, adapter);
}

void CVyUITreeViewFrontend::keyPressEvent(QKeyEvent* event)
{
  emit keyWentDown(event->key(), int(event->modifiers()));
  // The emit above has run the listeners to the end. An accepted key stops here and causes no
  // navigation or editing in the tree.
  if (VyUIKit::CVyUIItemViewImpl* impl = GetImpl(); impl && impl->TakeEventAccepted()) {
    event->accept();
    return;
  }
  QTreeView::keyPressEvent(event);
}

QModelIndex CVyUITreeViewFrontend::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
  const QModelIndex current = currentIndex();
  // Handles the moves Qt requests for Tab and Backtab when the mode is on. Other actions, and a
  // view without a current item, get QTreeView's behaviour.
  if (m_moveCursor && model() && current.isValid() && (action == MoveNext || action == MovePrevious)) {
    const int row = current.row();
    const int column = current.column();
    QModelIndex chosen;
    if (action == MoveNext) {
      // Next cell, else the start of the next row, else the first cell. In a flat model of 3 rows
      // and 2 columns, (0,1) leads to (1,0), and (2,1) wraps to (0,0).
      chosen = current.sibling(row, column + 1);
      if (!chosen.isValid())
        chosen = current.sibling(row + 1, 0);
      if (!chosen.isValid())
        chosen = current.sibling(0, 0);
    } else {
      const int lastColumn = model()->columnCount(QModelIndex()) - 1;
      const int lastRow = model()->rowCount(QModelIndex()) - 1;
      // The mirror image: in the same 3 by 2 model, (1,0) leads back to (0,1), and (0,0) wraps to
      // (2,1). At column 0 the index is left invalid on purpose, so the next step is tried.
      chosen = column > 0 ? current.sibling(row, column - 1) : QModelIndex();
      if (!chosen.isValid() && row > 0)
        chosen = current.sibling(row - 1, lastColumn);
      if (!chosen.isValid())
        chosen = current.sibling(lastRow, lastColumn);
    }
    // If no candidate exists, the standard movement below decides.
    if (chosen.isValid())
      return chosen;
  }
  return QTreeView::moveCursor(action, modifiers);
}

CVyUITableViewFrontend::CVyUITableViewFrontend() : QTableView(nullptr) {}
CVyUITableViewFrontend::~CVyUITableViewFrontend()
{
  // Same order as in the tree frontend: detach first, then delete, so the base destructor does not
  // meet a freed model.
  setModel(nullptr);
  delete m_pAdapter;
}

void CVyUITableViewFrontend::setQModel(CVyUIAbstractItemModelFrontend* adapter)
{
  replaceAdapter(this, m_pAdapter, adapter);
}
