/*
 * Implements the kit's containers: group box, tab widget, stacked widget, scrollable area and dock
 * view. Each public class is a thin shell over a local implementation class that creates the Qt
 * widget, apart from the dock view, whose handle comes from outside. An added child gets two
 * links, a kit parent that decides its deletion and a place inside the Qt widget. Tabs and stacks
 * share page bookkeeping and one routine for changing the page, which stores the index before it
 * touches the widget so that a change is announced once.
 */
#include "sharedui/cvyuicontainerviews.h"

#include <QButtonGroup>
#include <QDockWidget>
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <vector>

#include "UI/Impl/cvyuibaseviewimpl.h"
#include "sharedui/cvyuidockwidget.h"

namespace VyUIKit
{
namespace
{
// Null both for a null view and for one whose handle is not a widget, such as a radio group's
// QButtonGroup.
QWidget* WidgetOf(CVyUIBaseView* view) { return view ? qobject_cast<QWidget*>(view->getHandle()) : nullptr; }

int IndexIn(const std::vector<CVyUIBaseView*>& pages, CVyUIBaseView* view)
{
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (pages[i] == view)
      return int(i);
  // An unknown view yields the page count, not -1. setCurrentWidget relies on that value being out
  // of range, so SetPagesIndex ignores it.
  return int(pages.size());
}

class CVyUIGroupBoxImpl : public CVyUIBaseViewImpl
{
public:
  explicit CVyUIGroupBoxImpl(CVyUIBaseView* pub) : CVyUIBaseViewImpl(pub), m_collapsed(pub) {}
  QString GetFrontendClassName() const override { return QStringLiteral("QGroupBox"); }
  void CreateFrontendControl() override
  {
    auto* box = new QGroupBox;
    box->setStyleSheet(QStringLiteral("QGroupBox { }"));
    // Constructing the layout with the box as parent installs it there, which is how Layout()
    // finds it later without a stored pointer.
    new QVBoxLayout(box);
    GetPublic()->setHandle(box);
  }
  QVBoxLayout* Layout() const
  {
    auto* box = qobject_cast<QGroupBox*>(Handle());
    return box ? qobject_cast<QVBoxLayout*>(box->layout()) : nullptr;
  }
  void AddViewImpl(CVyUIBaseView* child, float stretch) override
  {
    if (QVBoxLayout* layout = Layout())
      InsertViewImpl(child, layout->count(), stretch);
  }
  void InsertViewImpl(CVyUIBaseView* child, int index, float stretch) override
  {
    QVBoxLayout* layout = Layout();
    QWidget* widget = WidgetOf(child);
    // A child without a widget, or a box without its layout, stays a kit child only.
    if (!layout || !widget)
      return;
    widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // The stretch is cut to a whole number: 0.5 becomes 0 and 1.9 becomes 1.
    layout->insertWidget(index, widget, int(stretch));
  }
  QString m_title;
  bool m_isCollapsed = false;
  bool m_foldable = true;
  CVyUISignal<void(bool)> m_collapsed;
};

// Page state shared by tabs and stacks. Tabs fill m_pages and m_texts together, one entry each per
// page; stacks use m_pages alone. The views are not owned through these pointers but through the
// kit parent set when they are added.
class CVyUIPagesImpl : public CVyUIBaseViewImpl
{
public:
  explicit CVyUIPagesImpl(CVyUIBaseView* pub)
    : CVyUIBaseViewImpl(pub), m_currentChanged(pub), m_tabCloseRequested(pub), m_tabBarClicked(pub),
      m_tabBarDoubleClicked(pub)
  {}
  std::vector<CVyUIBaseView*> m_pages;
  std::vector<QString> m_texts;
  // Zero even before there are pages, so choosing page 0 as the first action is no change and
  // emits nothing.
  int m_current = 0;
  CVyUISignal<void(int)> m_currentChanged;
  CVyUISignal<void(int)> m_tabCloseRequested;
  CVyUISignal<void(int)> m_tabBarClicked;
  CVyUISignal<void(int)> m_tabBarDoubleClicked;
};

class CVyUITabWidgetImpl : public CVyUIPagesImpl
{
public:
  using CVyUIPagesImpl::CVyUIPagesImpl;
  QString GetFrontendClassName() const override { return QStringLiteral("QTabWidget"); }
  void CreateFrontendControl() override
  {
    auto* tabs = new QTabWidget;
    tabs->setStyleSheet(QStringLiteral("QTabWidget { }"));
    GetPublic()->setHandle(tabs);
    // The user's tab changes; our own setCurrentIndex stores first, so its echo is ignored.
    // The frontend may outlive this implementation (its deletion is deferred) and still report
    // while its pages go.
    std::weak_ptr<const void> life = GetPublic()->lifeToken();
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this, life](int index) {
      if (life.expired())
        return;
      // Rejects the -1 Qt sends when no tab is left, and an index that is already current. The
      // first tab added makes Qt report 0, which matches the initial m_current and stays silent.
      if (index >= 0 && index < int(m_texts.size()) && index != m_current) {
        m_current = index;
        m_currentChanged.Emit(index);
      }
    });
  }
};

// No signal of the QStackedWidget is connected: the stored page moves only through SetPagesIndex.
class CVyUIStackedWidgetImpl : public CVyUIPagesImpl
{
public:
  using CVyUIPagesImpl::CVyUIPagesImpl;
  QString GetFrontendClassName() const override { return QStringLiteral("QTabWidget"); }
  void CreateFrontendControl() override
  {
    auto* stack = new QStackedWidget;
    stack->setStyleSheet(QStringLiteral("QStackedWidget { }"));
    GetPublic()->setHandle(stack);
  }
};

class CVyUIScrollableAreaImpl : public CVyUIBaseViewImpl
{
public:
  using CVyUIBaseViewImpl::CVyUIBaseViewImpl;
  QString GetFrontendClassName() const override { return QStringLiteral("QScrollView"); }
  void CreateFrontendControl() override
  {
    auto* area = new QScrollArea;
    area->setStyleSheet(QStringLiteral("QScrollView, QScrollArea { }"));
    GetPublic()->setHandle(area);
  }
  // Holds one child at a time and ignores the stretch; adding a second view takes the first one's
  // widget out but leaves that view a kit child.
  void AddViewImpl(CVyUIBaseView* child, float) override
  {
    auto* area = qobject_cast<QScrollArea*>(Handle());
    QWidget* widget = WidgetOf(child);
    if (!area || !widget)
      return;
    // QScrollArea deletes the widget it replaces; the earlier view keeps its own.
    if (QWidget* previous = area->takeWidget())
      previous->setParent(nullptr);
    widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    area->setWidget(widget);
    area->setWidgetResizable(true);
  }
  void RemoveViewImpl(CVyUIBaseView* child) override
  {
    auto* area = qobject_cast<QScrollArea*>(Handle());
    QWidget* widget = WidgetOf(child);
    // A view whose widget was replaced earlier must not evict the one now shown, hence the
    // comparison.
    if (area && widget && area->widget() == widget) {
      area->takeWidget();
      widget->setParent(nullptr);
    }
  }
  bool m_horizontal = false;
  bool m_vertical = false;
};

class CVyUIDockWidgetImpl : public CVyUIBaseViewImpl
{
public:
  using CVyUIBaseViewImpl::CVyUIBaseViewImpl;
  QString GetFrontendClassName() const override { return QStringLiteral("QDockWidget"); }
  QString m_title;
  // Not owned: setWidget stores the pointer without making the view a kit child, so it has to be
  // reset before that view is deleted elsewhere.
  CVyUIBaseView* m_pContent = nullptr;
};

template <class T>
T* As(CVyUIBaseViewImpl* impl)
{
  return static_cast<T*>(impl);
}

// Common page switch for tabs and stacks. With 3 pages and page 0 current, index 2 is stored, the
// widget is moved and currentChanged(2) is emitted once; the tab widget's own report finds 2
// already current and is dropped. An index outside 0 to count - 1 changes nothing.
void SetPagesIndex(CVyUIPagesImpl* impl, int index, int count, QObject* handle)
{
  if (index < 0 || index >= count)
    return;
  const bool changed = index != impl->m_current;
  impl->m_current = index;
  if (auto* tabs = qobject_cast<QTabWidget*>(handle))
    tabs->setCurrentIndex(index);
  else if (auto* stack = qobject_cast<QStackedWidget*>(handle))
    stack->setCurrentIndex(index);
  if (changed)
    impl->m_currentChanged.Emit(index);
}
} // namespace

// Group box.

CVyUIGroupBox::CVyUIGroupBox()
{
  auto* impl = new CVyUIGroupBoxImpl(this);
  // SetImpl comes first so the implementation is reachable through ViewImpl() while the control is
  // being created.
  SetImpl(impl);
  impl->CreateFrontendControl();
}
CVyUIGroupBox::~CVyUIGroupBox() = default;

void CVyUIGroupBox::setTitle(const QString& title)
{
  As<CVyUIGroupBoxImpl>(ViewImpl())->m_title = title;
  if (auto* box = qobject_cast<QGroupBox*>(getHandle()))
    box->setTitle(title);
}
QString CVyUIGroupBox::title() const { return As<CVyUIGroupBoxImpl>(ViewImpl())->m_title; }

void CVyUIGroupBox::setContentsMargins(int left, int top, int right, int bottom)
{
  if (QVBoxLayout* layout = As<CVyUIGroupBoxImpl>(ViewImpl())->Layout())
    layout->setContentsMargins(left, top, right, bottom);
}

void CVyUIGroupBox::setSpacing(int spacing)
{
  if (QVBoxLayout* layout = As<CVyUIGroupBoxImpl>(ViewImpl())->Layout())
    layout->setSpacing(spacing);
}

void CVyUIGroupBox::setCollapsed(bool collapsed)
{
  auto* impl = As<CVyUIGroupBoxImpl>(ViewImpl());
  if (collapsed == impl->m_isCollapsed)
    return;
  // The parent is asked to update before the flag changes, and listeners are told after it, so
  // isCollapsed() gives them the new value. The child widgets are not touched here.
  if (auto* parentView = dynamic_cast<CVyUIBaseView*>(parent()))
    parentView->update();
  impl->m_isCollapsed = collapsed;
  impl->m_collapsed.Emit(collapsed);
}
bool CVyUIGroupBox::isCollapsed() const { return As<CVyUIGroupBoxImpl>(ViewImpl())->m_isCollapsed; }
void CVyUIGroupBox::setFoldable(bool foldable) { As<CVyUIGroupBoxImpl>(ViewImpl())->m_foldable = foldable; }
CVyUISignal<void(bool)>& CVyUIGroupBox::onCollapsedStateChanged() { return As<CVyUIGroupBoxImpl>(ViewImpl())->m_collapsed; }

// Tab widget.

CVyUITabWidget::CVyUITabWidget()
{
  auto* impl = new CVyUITabWidgetImpl(this);
  SetImpl(impl);
  impl->CreateFrontendControl();
}
CVyUITabWidget::~CVyUITabWidget() = default;

void CVyUITabWidget::addTab(CVyUIBaseView* view, const QString& text)
{
  if (!view)
    return;
  auto* impl = As<CVyUITabWidgetImpl>(ViewImpl());
  // Makes the page a kit child, so the view base's destructor deletes it along with this widget.
  view->setParent(this);
  // Both lists grow before the Qt tab is added, because QTabWidget may report a current tab from
  // inside addTab. Kit and Qt indices agree as long as every view has its widget when it is added.
  impl->m_pages.push_back(view);
  impl->m_texts.push_back(text);
  QWidget* widget = WidgetOf(view);
  if (auto* tabs = qobject_cast<QTabWidget*>(getHandle()); tabs && widget) {
    widget->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    tabs->addTab(widget, text);
  }
}

int CVyUITabWidget::indexOf(CVyUIBaseView* view) const { return IndexIn(As<CVyUITabWidgetImpl>(ViewImpl())->m_pages, view); }
int CVyUITabWidget::count() const { return int(As<CVyUITabWidgetImpl>(ViewImpl())->m_texts.size()); }

void CVyUITabWidget::setTabText(int index, const QString& text)
{
  auto* impl = As<CVyUITabWidgetImpl>(ViewImpl());
  if (index < 0 || index >= int(impl->m_texts.size()))
    return;
  impl->m_texts[std::size_t(index)] = text;
  if (auto* tabs = qobject_cast<QTabWidget*>(getHandle()))
    tabs->setTabText(index, text);
}

QString CVyUITabWidget::tabText(int index) const
{
  auto* impl = As<CVyUITabWidgetImpl>(ViewImpl());
  return index >= 0 && index < int(impl->m_texts.size()) ? impl->m_texts[std::size_t(index)] : QString();
}

int CVyUITabWidget::currentIndex() const { return As<CVyUITabWidgetImpl>(ViewImpl())->m_current; }

void CVyUITabWidget::setCurrentIndex(int index)
{
  auto* impl = As<CVyUITabWidgetImpl>(ViewImpl());
  SetPagesIndex(impl, index, int(impl->m_texts.size()), getHandle());
}

void CVyUITabWidget::setCurrentWidget(CVyUIBaseView* view) { setCurrentIndex(indexOf(view)); }
CVyUISignal<void(int)>& CVyUITabWidget::currentChanged() { return As<CVyUITabWidgetImpl>(ViewImpl())->m_currentChanged; }
CVyUISignal<void(int)>& CVyUITabWidget::tabCloseRequested() { return As<CVyUITabWidgetImpl>(ViewImpl())->m_tabCloseRequested; }
CVyUISignal<void(int)>& CVyUITabWidget::tabBarClicked() { return As<CVyUITabWidgetImpl>(ViewImpl())->m_tabBarClicked; }
CVyUISignal<void(int)>& CVyUITabWidget::tabBarDoubleClicked() { return As<CVyUITabWidgetImpl>(ViewImpl())->m_tabBarDoubleClicked; }

// Stacked widget.

CVyUIStackedWidget::CVyUIStackedWidget()
{
  auto* impl = new CVyUIStackedWidgetImpl(this);
  SetImpl(impl);
  impl->CreateFrontendControl();
}
CVyUIStackedWidget::~CVyUIStackedWidget() = default;

void CVyUIStackedWidget::addPage(CVyUIBaseView* view)
{
  if (!view)
    return;
  auto* impl = As<CVyUIStackedWidgetImpl>(ViewImpl());
  view->setParent(this);
  impl->m_pages.push_back(view);
  QWidget* widget = WidgetOf(view);
  if (auto* stack = qobject_cast<QStackedWidget*>(getHandle()); stack && widget) {
    widget->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    stack->addWidget(widget);
  }
}

int CVyUIStackedWidget::indexOf(CVyUIBaseView* view) const { return IndexIn(As<CVyUIStackedWidgetImpl>(ViewImpl())->m_pages, view); }
int CVyUIStackedWidget::currentIndex() const { return As<CVyUIStackedWidgetImpl>(ViewImpl())->m_current; }

void CVyUIStackedWidget::setCurrentIndex(int index)
{
  auto* impl = As<CVyUIStackedWidgetImpl>(ViewImpl());
  SetPagesIndex(impl, index, int(impl->m_pages.size()), getHandle());
}

void CVyUIStackedWidget::setCurrentWidget(CVyUIBaseView* view) { setCurrentIndex(indexOf(view)); }
CVyUISignal<void(int)>& CVyUIStackedWidget::currentChanged() { return As<CVyUIStackedWidgetImpl>(ViewImpl())->m_currentChanged; }

// Scrollable area.

CVyUIScrollableArea::CVyUIScrollableArea()
{
  auto* impl = new CVyUIScrollableAreaImpl(this);
  SetImpl(impl);
  impl->CreateFrontendControl();
}

// Runs before the view base's destructor, which deletes the content view and then releases the
// area.
CVyUIScrollableArea::~CVyUIScrollableArea()
{
  // The content view releases its own widget; the area must not delete it a second time.
  if (auto* area = qobject_cast<QScrollArea*>(getHandle()))
    if (QWidget* content = area->takeWidget())
      content->setParent(nullptr);
}

void CVyUIScrollableArea::scrollTo(CVyUIBaseView* view)
{
  auto* area = qobject_cast<QScrollArea*>(getHandle());
  QWidget* widget = WidgetOf(view);
  if (!area || !widget)
    return;
  // The last argument is the vertical margin to keep around the widget, here as large as its
  // maximum height.
  area->ensureWidgetVisible(widget, 0, widget->maximumHeight());
  // ensureWidgetVisible may also have scrolled sideways; this puts the horizontal position back to
  // 0.
  area->horizontalScrollBar()->setValue(0);
}

void CVyUIScrollableArea::setHorizontalScrollingEnabled(bool enabled)
{
  As<CVyUIScrollableAreaImpl>(ViewImpl())->m_horizontal = enabled;
  // Enabled means a bar that is shown even when the content fits, not one that appears on demand.
  if (auto* area = qobject_cast<QScrollArea*>(getHandle()))
    area->setHorizontalScrollBarPolicy(enabled ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}
bool CVyUIScrollableArea::horizontalScrollingEnabled() const { return As<CVyUIScrollableAreaImpl>(ViewImpl())->m_horizontal; }

void CVyUIScrollableArea::setVerticalScrollingEnabled(bool enabled)
{
  As<CVyUIScrollableAreaImpl>(ViewImpl())->m_vertical = enabled;
  if (auto* area = qobject_cast<QScrollArea*>(getHandle()))
    area->setVerticalScrollBarPolicy(enabled ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}
bool CVyUIScrollableArea::verticalScrollingEnabled() const { return As<CVyUIScrollableAreaImpl>(ViewImpl())->m_vertical; }

// Dock view.

CVyUIDockWidget::CVyUIDockWidget(int) { SetImpl(new CVyUIDockWidgetImpl(this)); }
// The Qt dock belongs to whoever made it (the main window keeps its frames): the kit view lets go
// of it, and of the content inside it, instead of releasing them.
CVyUIDockWidget::~CVyUIDockWidget() { setHandle(nullptr); }

void CVyUIDockWidget::showEvent(CVyUIShowEvent* event)
{
  // The content is not made a kit child of the dock, so the event is passed on by hand; without
  // content it ends here.
  if (CVyUIBaseView* content = widget())
    content->showEvent(event);
}

void CVyUIDockWidget::hideEvent(CVyUIHideEvent* event)
{
  if (CVyUIBaseView* content = widget())
    content->hideEvent(event);
}

// Null clears the content and ends the event forwarding. The view is not put into the Qt dock
// here.
void CVyUIDockWidget::setWidget(CVyUIBaseView* view) { As<CVyUIDockWidgetImpl>(ViewImpl())->m_pContent = view; }
CVyUIBaseView* CVyUIDockWidget::widget() { return As<CVyUIDockWidgetImpl>(ViewImpl())->m_pContent; }
const CVyUIBaseView* CVyUIDockWidget::widget() const { return As<CVyUIDockWidgetImpl>(ViewImpl())->m_pContent; }
// Stored for title() only; the Qt dock's own caption is not changed here.
void CVyUIDockWidget::setTitle(const QString& title) { As<CVyUIDockWidgetImpl>(ViewImpl())->m_title = title; }
QString CVyUIDockWidget::title() const { return As<CVyUIDockWidgetImpl>(ViewImpl())->m_title; }

void CVyUIDockWidget::raise()
{
  // Acts only once a QDockWidget has been set as the handle.
  if (auto* dock = qobject_cast<QDockWidget*>(getHandle()))
    dock->raise();
}
} // namespace VyUIKit
