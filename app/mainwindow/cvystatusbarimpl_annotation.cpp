// The status bar's annotation menu: the scale list of the active drawing and the switches of
// annotation display, with the keyboard handed between the menu and the embedded list.
#include <QAction>
#include <QApplication>
#include <QDesktopWidget>
#include <QKeyEvent>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

#include "DbDatabase.h"
#include "DbViewport.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyhostappservices.h"
#include "cvyobjectannotationcontext.h"
#include "cvyselectionsetimplprivate.h"
#include "cvysystemservices.h"
#include "cvyutils.h"
#include "cvymainwindowhelpers.h"
#include "mainwindow/cvystatusbarimpl.h"

namespace
{
// Drawn at 16 pixels, both when the menu is created and again after a style change.
constexpr int kAnnotationIcon = 58;

// Each menu action carries one of these as its data, and the scale list reports hovering with a
// type that is compared with the same numbers, so the values must agree with
// AnnotationMenuActionType.
enum AnnotationEntry
{
  kScaleList = 0,
  kEditScaleList = 1,
  kSelectionDisplay = 2,
  kCurrentScaleOnly = 3,
  kAutoScale = 4,
  kReferenceScales = 5,
};

// Reads the variable as a 16-bit integer. A null result and a thrown OdError both give the
// fallback, so callers can use the answer without a check of their own.
int drawingVariable(CVyDatabase* database, const wchar_t* name, int fallback)
{
  try {
    OdResBufPtr value = database->getSysVar(name);
    return value.isNull() ? fallback : value->getInt16();
  } catch (const OdError&) {
    return fallback;
  }
}

// A switch goes through the command that records it for undo; its output stays off the line.
void sendSwitch(const wchar_t* variable, int value)
{
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return;
  CVySystemServices::CVyExpressionParserData data;
  data.hiddenCommandAllowed = true;
  data.suppressCommandOutput = true;
  hub->SendStringToExecute(&data, -5002, -5002, 5005, L"_ANNOTATIVEINTERNAL", 5005, variable, 5010, value,
                           5000);
}

// Whether the menu offers the list: always in the model layout; inside a viewport unless it is
// locked; in sheet space for a selection with an unlocked viewport.
bool listOffered(CVyDocument* document, CVyDatabase* database)
{
  if (database->getTILEMODE())
    return true;
  // With TILEMODE off, model space as the active block means the user is working inside a
  // viewport. If the active viewport id doesn't open as a viewport, nothing counts as locked and
  // the list is offered.
  if (database->GetActiveBlockId() == database->getModelSpaceId()) {
    OdDbViewportPtr viewport = OdDbViewport::cast(database->activeViewportId().openObject());
    return viewport.isNull() || !viewport->isLocked();
  }
  auto* selection = dynamic_cast<CVySelectionSetImplPrivate*>(document->GetVyMainSelectionSet());
  if (!selection)
    return false;
  // One unlocked viewport in the selection is enough; ids that are something else give a null cast
  // and are passed over. An empty selection ends in false.
  for (const OdDbObjectId& id : selection->GetIds()) {
    OdDbViewportPtr viewport = OdDbViewport::cast(id.openObject());
    if (!viewport.isNull() && !viewport->isLocked())
      return true;
  }
  return false;
}

// Gives -1, which is no entry, for a null action or one without data such as the separator.
// Without the validity test an empty QVariant would convert to 0 and pass for kScaleList.
int dataOf(const QAction* action) { return action && action->data().isValid() ? action->data().toInt() : -1; }
} // namespace

// Sets up the button and an empty menu; the entries are made at each popup by
// addAnnotationScaleListMenu. The button must exist before this runs.
void CVyStatusBarImpl::createAnnotationMenu()
{
  m_annotationButton->setIcon(CVyUtils::GetIcon(kAnnotationIcon, 16));
  m_annotationButton->setIconSize(QSize(16, 16));
  connect(m_annotationButton, &QToolButton::clicked, this, &CVyStatusBarImpl::popupAnnotationScaleListWidget);
  m_annotationMenu = new QMenu(this);
  m_annotationMenu->setObjectName(QStringLiteral("AnnotationMenu"));
  m_annotationMenu->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  m_annotationMenu->setLayoutDirection(Qt::LeftToRight);
  connect(m_annotationMenu, &QMenu::triggered, this, &CVyStatusBarImpl::OnAnnotationActionClicked);
  connect(m_annotationMenu, &QMenu::aboutToHide, this, &CVyStatusBarImpl::OnAnnotationMenuHide);
  // The filter sees the menu's keys and mouse moves before the menu does, which is what lets
  // eventFilter pass them on to the embedded list.
  m_annotationMenu->installEventFilter(this);
}

// Null whenever the menu was last built without the list, so callers must test the result.
CVyQtWidgetAnnotationScaleList* CVyStatusBarImpl::AnnotationScaleList() const
{
  return m_scaleListAction ? qobject_cast<CVyQtWidgetAnnotationScaleList*>(m_scaleListAction->defaultWidget())
                           : nullptr;
}

void CVyStatusBarImpl::popupAnnotationScaleListWidget()
{
  // A checkable button has already toggled when clicked arrives, so the click that releases it
  // ends here and opens nothing.
  if (!m_annotationButton->isChecked())
    return;
  if (!ACTIVE_DOCUMENT()) {
    // No menu opens on this path, so no aboutToHide will come to release the button; it has to be
    // done here.
    m_annotationButton->setChecked(false);
    return;
  }
  // Filling comes before sizing and placing, because the position is worked out from the menu's
  // size hint.
  addAnnotationScaleListMenu();
  m_annotationMenu->adjustSize();
  m_annotationMenu->popup(adjustScaleListMenuPosition());
}

// Rebuilds all entries from the current state of the drawing, so the check marks are fresh each
// time the menu opens. Without a database the menu is left as it was.
void CVyStatusBarImpl::addAnnotationScaleListMenu()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  if (!database)
    return;
  m_annotationMenu->clear();
  // The list's action belongs to the status bar and not to the menu, so clear() only takes it out
  // of the menu. Deleting it also deletes the list widget it owns.
  delete m_scaleListAction;
  // The list may not be offered this time, and AnnotationScaleList and eventFilter both take a
  // non-null pointer as a living action.
  m_scaleListAction = nullptr;

  const bool offered = listOffered(document, database);
  if (offered) {
    m_scaleListAction = new QWidgetAction(this);
    auto* list = new CVyQtWidgetAnnotationScaleList(this);
    list->setCurrentScaleSource([this] { return getUpdatedScaleValue().toQString(); });
    connect(list, &CVyQtWidgetAnnotationScaleList::signal_actionWidgetHoverd, this,
            &CVyStatusBarImpl::OnActionWidgetHoverd);
    connect(list, &CVyQtWidgetAnnotationScaleList::signal_itemclicked, this,
            &CVyStatusBarImpl::OnListWidgetItemClicked);
    connect(list, &CVyQtWidgetAnnotationScaleList::signal_updateScaleValue, this,
            &CVyStatusBarImpl::onUpdateScaleValue);
    m_scaleListAction->setDefaultWidget(list);
    m_scaleListAction->setData(kScaleList);
    m_annotationMenu->addAction(m_scaleListAction);
    list->initScaleList();
  }
  auto add = [&](int data, const QString& text, bool checkable, bool checked) {
    QAction* action = m_annotationMenu->addAction(text);
    action->setData(data);
    action->setToolTip(text);
    // Must come before setChecked, since an action that isn't checkable ignores a check.
    action->setCheckable(checkable);
    action->setChecked(checked);
  };
  add(kEditScaleList, tr("Scale list..."), false, false);
  if (offered)
    add(kReferenceScales, tr("Display reference scales"), true, CVyObjectAnnotationContext::m_bXRefScales);
  m_annotationMenu->addSeparator();
  CVyHostAppServices* host = VyMainWindow::HostServices();
  // The drawing's own value counts first, then the host's, and 1 when there is no host either.
  add(kSelectionDisplay, tr("Show all annotation representations for selected entity"), true,
      drawingVariable(database, L"SELECTIONANNODISPLAY", host ? host->getSELECTIONANNODISPLAY() : 1) != 0);
  // The mark is the reverse of the variable: 0 means that only the current scale shows, so 0 is
  // checked and 1 is not.
  add(kCurrentScaleOnly, tr("Show annotation entities for current scale only"), true,
      drawingVariable(database, L"ANNOALLVISIBLE", 1) == 0);
  // Zero and negative values both count as off; a negative one still remembers its level for the
  // next switch.
  add(kAutoScale, tr("Automatically add scale to annotative entities"), true,
      host && host->getANNOAUTOSCALE() >= 1);
}

QPoint CVyStatusBarImpl::adjustScaleListMenuPosition() const
{
  const QRect r = m_annotationButton->geometry();
  // geometry() is relative to the button's parent, so it is the parent that maps the corner to the
  // screen.
  const QPoint p = m_annotationButton->parentWidget()->mapToGlobal(r.topLeft());
  const QSize menu = m_annotationMenu->sizeHint();
  const int b = m_annotationButton->sizeHint().width();
  const int screenHeight = QApplication::desktop()->availableGeometry(m_annotationButton).height();
  // Opens below the button if the menu fits there, otherwise above it. With the button at y 1000
  // and 20 high, a menu of 200 and 1040 available, 1000 + 20 + 200 is too much, so y becomes 1000
  // - 200 = 800.
  const int y =
    p.y() + r.height() + menu.height() <= screenHeight ? p.y() + r.height() : p.y() - menu.height();
  const int d = m_annotationButton->layoutDirection() == Qt::RightToLeft ? r.width() - menu.width() : 0;
  return QPoint(p.x() + d + menu.width() - b, y);
}

// The new value is worked out from the variable as it stands now and not from the action's check
// mark, so the result holds even if the mark has gone stale. Entries without a case do nothing.
void CVyStatusBarImpl::OnAnnotationActionClicked(QAction* action)
{
  CVyDatabase* database = VyMainWindow::ActiveDatabase();
  CVyHostAppServices* host = VyMainWindow::HostServices();
  switch (dataOf(action)) {
  case kEditScaleList:
    runMacro(L"_EDITSCALELIST");
    break;
  case kSelectionDisplay:
    if (database)
      sendSwitch(L"SELECTIONANNODISPLAY", drawingVariable(database, L"SELECTIONANNODISPLAY",
                                                          host ? host->getSELECTIONANNODISPLAY() : 1) <= 0
                                            ? 1
                                            : 0);
    break;
  case kCurrentScaleOnly:
    if (database)
      sendSwitch(L"ANNOALLVISIBLE", drawingVariable(database, L"ANNOALLVISIBLE", 1) <= 0 ? 1 : 0);
    break;
  case kAutoScale:
    if (host) {
      const int value = host->getANNOAUTOSCALE();
      // Flipping the sign switches off without losing the level: 4 becomes -4 and later 4 again.
      // Zero has no sign to flip, so it starts at 1.
      sendSwitch(L"ANNOAUTOSCALE", value != 0 ? -value : 1);
    }
    break;
  case kReferenceScales:
    // A static flag, shared by all drawings; its check mark is read from it at the next build of
    // the menu.
    CVyObjectAnnotationContext::m_bXRefScales = !CVyObjectAnnotationContext::m_bXRefScales;
    break;
  default:
    break;
  }
}

// Runs however the menu was closed, so the button never stays pressed without a menu.
void CVyStatusBarImpl::OnAnnotationMenuHide() { m_annotationButton->setChecked(false); }

// Hiding raises aboutToHide, which also releases the button.
void CVyStatusBarImpl::OnListWidgetItemClicked() { m_annotationMenu->hide(); }

// Makes the menu entry of the given type the active one, so that menu and list agree on what is
// highlighted.
void CVyStatusBarImpl::OnActionWidgetHoverd(CVyQtWidgetAnnotationScaleList::AnnotationMenuActionType type)
{
  auto* source = qobject_cast<QWidget*>(sender());
  auto* menu = source ? qobject_cast<QMenu*>(source->parentWidget()) : nullptr;
  // A sending widget is heeded only while its parent is a menu or this bar; a direct call without
  // a sender passes.
  if (source && !menu && source->parentWidget() != this)
    return;
  m_annotationMenu->hideTearOffMenu();
  for (QAction* action : m_annotationMenu->actions()) {
    if (dataOf(action) != type)
      continue;
    // For an ordinary entry the focus must leave the list, or later keys would still go there and
    // miss the menu's filter.
    if (action != m_scaleListAction)
      m_annotationMenu->setFocus(Qt::OtherFocusReason);
    m_annotationMenu->setActiveAction(action);
    action->activate(QAction::Hover);
    return;
  }
}

bool CVyStatusBarImpl::event(QEvent* event)
{
  // Style changes can arrive before the button exists, hence the null test.
  if (event->type() == QEvent::StyleChange && m_annotationButton)
    m_annotationButton->setIcon(CVyUtils::GetIcon(kAnnotationIcon, 16));
  return QStatusBar::event(event);
}

bool CVyStatusBarImpl::eventFilter(QObject* watched, QEvent* event)
{
  if (watched != m_annotationMenu || !m_annotationButton)
    return QStatusBar::eventFilter(watched, event);
  CVyQtWidgetAnnotationScaleList* list = AnnotationScaleList();
  QAction* active = m_annotationMenu->activeAction();
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // With nothing active yet, Down or Tab first marks the list's entry; the key then goes on
    // through the normal handling.
    if (!active) {
      if (m_scaleListAction && (key == Qt::Key_Down || key == Qt::Key_Tab))
        m_annotationMenu->setActiveAction(m_scaleListAction);
      return QStatusBar::eventFilter(watched, event);
    }
    const int data = dataOf(active);
    if (data == kScaleList && (key == Qt::Key_Return || key == Qt::Key_Enter) && list) {
      // The key is consumed here, so the menu doesn't also trigger the list's own action.
      list->setScale();
      return true;
    }
    // The list sits above the other entries, so Up from the scale list command enters it from
    // below, and Down from the last entry wraps round to it. The same key event is then handed to
    // the list so that it can move its own row.
    if (list &&
        ((key == Qt::Key_Down && data == kAutoScale) || (key == Qt::Key_Up && data == kEditScaleList) ||
         ((key == Qt::Key_Up || key == Qt::Key_Down) && data == kScaleList))) {
      list->setFocus(Qt::OtherFocusReason);
      return QApplication::sendEvent(list, event);
    }
    return QStatusBar::eventFilter(watched, event);
  }
  // When the mouse moves over an ordinary entry, the list gives up its selected row and the focus,
  // so that two places aren't highlighted at once.
  if (event->type() == QEvent::MouseMove && active && dataOf(active) != kScaleList && list) {
    list->clearSelection();
    m_annotationMenu->setFocus(Qt::OtherFocusReason);
    m_annotationMenu->setActiveAction(active);
    active->activate(QAction::Hover);
  }
  return QStatusBar::eventFilter(watched, event);
}
