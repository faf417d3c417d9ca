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
CVyUIItemViewImpl* Impl(CVyUIBaseViewImpl* impl) { return static_cast<CVyUIItemViewImpl*>(impl); }

QAbstractItemView::SelectionMode MapMode(int mode)
{
  return mode >= 0 && mode <= 4 ? QAbstractItemView::SelectionMode(mode) : QAbstractItemView::SingleSelection;
}
} // namespace

CVyUIItemViewImpl::CVyUIItemViewImpl(CVyUIBaseView* pub, bool tree)
  : CVyUIBaseViewImpl(pub), m_tree(tree), m_itemClicked(pub), m_itemDoubleClicked(pub), m_selectionChanged(pub),
    m_keyWentDown(pub), m_collapsed(pub), m_expanded(pub)
{}

CVyUIItemViewImpl::~CVyUIItemViewImpl()
{
  QObject::disconnect(m_selectionRelay);
  if (auto* tree = qobject_cast<CVyUITreeViewFrontend*>(Handle()))
    tree->SetImpl(nullptr);
  else if (auto* table = qobject_cast<CVyUITableViewFrontend*>(Handle()))
    table->SetImpl(nullptr);
}

QString CVyUIItemViewImpl::GetFrontendClassName() const
{
  return m_tree ? QStringLiteral("CVyUITreeViewFrontend") : QStringLiteral("CVyUITableViewFrontend");
}

void CVyUIItemViewImpl::CreateFrontendControl()
{
  QAbstractItemView* view = nullptr;
  if (m_tree) {
    auto* tree = new CVyUITreeViewFrontend;
    tree->SetImpl(this);
    view = tree;
    QObject::connect(tree, &CVyUITreeViewFrontend::keyWentDown, tree, [tree](int key, int) {
      if (CVyUIItemViewImpl* impl = tree->GetImpl())
        impl->OnKeyWentDown(key);
    });
    QObject::connect(tree, &QTreeView::doubleClicked, tree, [tree](const QModelIndex& index) {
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
  QObject::connect(view, &QAbstractItemView::clicked, view, [this, view](const QModelIndex& index) {
    if (View() == view && m_pModel)
      m_itemClicked.Emit(ToKit(index));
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
  return adapter ? adapter->ToQt(index) : QModelIndex();
}

CVyUIModelIndex CVyUIItemViewImpl::ToKit(const QModelIndex& index) const
{
  if (!index.isValid())
    return CVyUIModelIndex(-1, -1, nullptr, m_pModel);
  return CVyUIModelIndex(index.row(), index.column(), index.internalPointer(), m_pModel);
}

void CVyUIItemViewImpl::SetModel(CVyUIAbstractItemModel* model)
{
  m_pModel = model;
  CVyUIAbstractItemModelFrontend* adapter = nullptr;
  if (model) {
    adapter = new CVyUIAbstractItemModelFrontend(nullptr, !m_tree);
    adapter->setModel(model);
  }
  if (auto* tree = qobject_cast<CVyUITreeViewFrontend*>(Handle()))
    tree->setQModel(adapter);
  else if (auto* table = qobject_cast<CVyUITableViewFrontend*>(Handle()))
    table->setQModel(adapter);
  else
    delete adapter;
  ConnectSelection();
}

void CVyUIItemViewImpl::ConnectSelection()
{
  QObject::disconnect(m_selectionRelay);
  QAbstractItemView* view = View();
  if (!view || !view->selectionModel())
    return;
  m_selectionRelay = QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                                      [this] { m_selectionChanged.Emit(); });
}

void CVyUIItemViewImpl::OnKeyWentDown(int key) { m_keyWentDown.Emit(key, 0); }

// Tree view.

CVyUITreeView::CVyUITreeView()
{
  auto* impl = new CVyUIItemViewImpl(this, true);
  SetImpl(impl);
  impl->CreateFrontendControl();
}
CVyUITreeView::~CVyUITreeView() = default;

void CVyUITreeView::setModel(CVyUIAbstractItemModel* model) { Impl(ViewImpl())->SetModel(model); }
CVyUIAbstractItemModel* CVyUITreeView::getModel() const { return Impl(ViewImpl())->m_pModel; }

void CVyUITreeView::setCurrentIndex(CVyUIModelIndex index)
{
  CVyUIItemViewImpl* impl = Impl(ViewImpl());
  impl->m_current = index;
  if (QAbstractItemView* view = impl->View())
    view->setCurrentIndex(impl->ToQt(index));
}

CVyUIModelIndex CVyUITreeView::currentIndex() const { return Impl(ViewImpl())->m_current; }

void CVyUITreeView::setSelectionMode(UISelectionMode mode)
{
  CVyUIItemViewImpl* impl = Impl(ViewImpl());
  if (QAbstractItemView* view = impl->View())
    view->setSelectionMode(MapMode(mode));
  impl->ConnectSelection();
}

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
  if (QAbstractItemView* view = Impl(ViewImpl())->View())
    if (view->selectionModel())
      view->selectionModel()->clearSelection();
}

void CVyUITreeView::setMoveCursorMode(bool enabled)
{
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
  auto* impl = new CVyUIItemViewImpl(this, false);
  SetImpl(impl);
  impl->CreateFrontendControl();
}
CVyUITableView::~CVyUITableView() = default;

void CVyUITableView::setModel(CVyUIAbstractItemModel* model) { Impl(ViewImpl())->SetModel(model); }
CVyUIAbstractItemModel* CVyUITableView::getModel() const { return Impl(ViewImpl())->m_pModel; }

void CVyUITableView::setSelectionMode(CVyUITreeView::UISelectionMode mode)
{
  CVyUIItemViewImpl* impl = Impl(ViewImpl());
  if (QAbstractItemView* view = impl->View())
    view->setSelectionMode(MapMode(mode));
  impl->ConnectSelection();
}

void CVyUITableView::setColumnWidth(int column, int width)
{
  if (auto* table = qobject_cast<QTableView*>(getHandle()))
    table->setColumnWidth(column, width);
}

int CVyUITableView::columnWidth(int column) const
{
  auto* table = qobject_cast<QTableView*>(getHandle());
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
  CVyUIAbstractItemModelFrontend* previous = current;
  QItemSelectionModel* oldSelection = view->selectionModel();
  current = adapter;
  view->setModel(adapter);
  if (oldSelection && oldSelection != view->selectionModel())
    oldSelection->deleteLater();
  delete previous;
}
} // namespace

CVyUITreeViewFrontend::CVyUITreeViewFrontend() : QTreeView(nullptr) {}
CVyUITreeViewFrontend::~CVyUITreeViewFrontend()
{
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
  if (VyUIKit::CVyUIItemViewImpl* impl = GetImpl(); impl && impl->TakeEventAccepted()) {
    event->accept();
    return;
  }
  QTreeView::keyPressEvent(event);
}

QModelIndex CVyUITreeViewFrontend::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
  const QModelIndex current = currentIndex();
  if (m_moveCursor && model() && current.isValid() && (action == MoveNext || action == MovePrevious)) {
    const int row = current.row();
    const int column = current.column();
    QModelIndex chosen;
    if (action == MoveNext) {
      chosen = current.sibling(row, column + 1);
      if (!chosen.isValid())
        chosen = current.sibling(row + 1, 0);
      if (!chosen.isValid())
        chosen = current.sibling(0, 0);
    } else {
      const int lastColumn = model()->columnCount(QModelIndex()) - 1;
      const int lastRow = model()->rowCount(QModelIndex()) - 1;
      chosen = column > 0 ? current.sibling(row, column - 1) : QModelIndex();
      if (!chosen.isValid() && row > 0)
        chosen = current.sibling(row - 1, lastColumn);
      if (!chosen.isValid())
        chosen = current.sibling(lastRow, lastColumn);
    }
    if (chosen.isValid())
      return chosen;
  }
  return QTreeView::moveCursor(action, modifiers);
}

CVyUITableViewFrontend::CVyUITableViewFrontend() : QTableView(nullptr) {}
CVyUITableViewFrontend::~CVyUITableViewFrontend()
{
  setModel(nullptr);
  delete m_pAdapter;
}

void CVyUITableViewFrontend::setQModel(CVyUIAbstractItemModelFrontend* adapter)
{
  replaceAdapter(this, m_pAdapter, adapter);
}
