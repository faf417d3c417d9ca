/*
 * Shows the annotation scales of the active drawing as a menu-like list and applies the chosen
 * one. initScaleList fills the list and ticks the current scale; mouse and keys then move a
 * highlight, and m_current remembers the row it was last on. Clicks, Enter and setScale all end in
 * slot_itemClicked, which changes viewports directly, sends CANNOSCALE as a command, or does both,
 * depending on the space the user works in. Signals tell the owner when the highlight enters or
 * leaves the list and when the menu is done.
 */
#include "docking/cvyqtwidgetannotationscalelist.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>

#include "DbDatabase.h"
#include "DbViewport.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyobjectannotationcontext.h"
#include "cvyselectionsetimplprivate.h"
#include "cvystring.h"
#include "cvysystemservices.h"
#include "cvyutils.h"
#include "DbAnnotationScale.h"

namespace
{
constexpr int kTickIcon = 59;
constexpr int kManyScales = 99;

QIcon blankIcon()
{
  QPixmap blank(16, 16);
  blank.fill(Qt::transparent);
  return QIcon(blank);
}

bool isFitEntry(const QListWidgetItem* item)
{
  // Scale rows carry no user data, and an invalid QVariant also converts to 0, so without
  // isValid() each of them would pass for the fit row.
  const QVariant value = item->data(Qt::UserRole);
  return value.isValid() && value.toInt() == 0;
}

// CANNOSCALE set by the command that records it for undo, with its output kept off the line.
void sendCurrentScale(const QString& name)
{
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return;
  CVySystemServices::CVyExpressionParserData data;
  data.hiddenCommandAllowed = true;
  data.suppressCommandOutput = true;
  // The name is one value, blanks and all.
  data.ignoreWhiteSpace = true;
  // The wide string needs a name of its own, because the pointer from c_str() must stay valid
  // during the call below.
  const std::wstring text = name.toStdWString();
  hub->SendStringToExecute(&data, -5002, -5002, 5005, L"_ANNOTATIVEINTERNAL", 5005, L"CANNOSCALE", 5005,
                           text.c_str(), 5000);
}
} // namespace

CVyQtWidgetAnnotationScaleList::CVyQtWidgetAnnotationScaleList(QWidget* parent) : QWidget(parent)
{
  if (objectName().isEmpty())
    setObjectName(QStringLiteral("CVyQtWidgetAnnotationScaleList"));
  resize(274, 210);
  setWindowTitle(tr("Form"));
  auto* grid = new QGridLayout(this);
  grid->setObjectName(QStringLiteral("gridLayout"));
  grid->setContentsMargins(0, 0, 0, 0);
  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("listWidget"));
  m_list->setFocusPolicy(Qt::NoFocus);
  m_list->setFrameShape(QFrame::StyledPanel);
  m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_list->setEditTriggers(QAbstractItemView::EditKeyPressed);
  m_list->setIconSize(QSize(16, 16));
  m_list->setViewMode(QListView::ListMode);
  m_list->setModelColumn(0);
  m_list->setSelectionRectVisible(false);
  grid->addWidget(m_list, 0, 0, 1, 1);

  // Both the widget and its list are filtered, so the key rules hold whichever of them receives
  // the key press.
  installEventFilter(this);
  m_list->installEventFilter(this);
  connect(m_list, &QListWidget::itemClicked, this, &CVyQtWidgetAnnotationScaleList::slot_itemClicked);
  connect(m_list, &QListWidget::itemEntered, this, &CVyQtWidgetAnnotationScaleList::slot_itemEntered);
  // Without mouse tracking, itemEntered would come only while a button is held down, and hovering
  // would not move the highlight.
  m_list->setMouseTracking(true);
  // The selection looks the same while the menu is not the active window.
  QPalette palette = m_list->palette();
  palette.setBrush(QPalette::Inactive, QPalette::Highlight,
                   palette.brush(QPalette::Active, QPalette::Highlight));
  palette.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                   palette.brush(QPalette::Active, QPalette::HighlightedText));
  m_list->setPalette(palette);
}

// Rows are appended and nothing is cleared, so this expects a list that is still empty. Without an
// active document or any scale names the list gets no rows.
void CVyQtWidgetAnnotationScaleList::initScaleList()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  if (!database)
    return;
  const QString current = m_currentScale ? m_currentScale() : QString();
  const CVyObjectAnnotationContext context(database->GetActiveViewportId(), OdDbObjectId());
  QStringList names = context.GetScales(CVyObjectAnnotationContext::kAllScales);
  // With xref scales switched off, a current scale of this kind is added by hand, so that it still
  // has a row to tick.
  if (current.contains(QLatin1String("_XREF")) && !CVyObjectAnnotationContext::m_bXRefScales)
    names << current;
  if (names.isEmpty())
    return;

  const QIcon blank = blankIcon();
  int height = 0;
  // The fit row makes sense only for viewports on a layout, so it is left out when TILEMODE is on.
  // Its user data of 0 is the mark that isFitEntry looks for.
  if (!database->getTILEMODE()) {
    auto* fit = new QListWidgetItem(blank, tr("Scale to fit"));
    fit->setToolTip(fit->text());
    fit->setData(Qt::UserRole, 0);
    m_list->addItem(fit);
    height = m_list->visualItemRect(fit).height();
  }
  QListWidgetItem* ticked = nullptr;
  for (const QString& name : names) {
    auto* item = new QListWidgetItem(name);
    item->setToolTip(name);
    if (name == current) {
      item->setIcon(CVyUtils::GetIcon(kTickIcon, 16));
      ticked = item;
    } else {
      item->setIcon(blank);
    }
    m_list->addItem(item);
    if (names.size() <= kManyScales)
      height += m_list->visualItemRect(item).height();
  }
  // Stays null when no name equals the current scale; the methods that use m_current allow for
  // that.
  m_current = ticked;
  m_list->setCurrentItem(ticked);

  QScreen* screen = QGuiApplication::primaryScreen();
  // The list is as tall as its rows plus one average row, unless that gets far too tall. On a
  // screen 1080 high, half is 540: 35 rows of 18 make 630, only 90 over, so the height is 630 + 18
  // = 648. 36 rows make 648, which is 108 over, so the list is cut to 540 and scrolls. names isn't
  // empty here, so count() can't be zero.
  const int half = (screen ? screen->geometry().height() : 0) / 2;
  if (names.size() > kManyScales || (height >= half && height - half > kManyScales))
    m_list->setFixedHeight(half);
  else
    m_list->setFixedHeight(height + height / m_list->count());
}

void CVyQtWidgetAnnotationScaleList::setScale()
{
  if (m_current)
    slot_itemClicked(m_current);
}

void CVyQtWidgetAnnotationScaleList::clearSelection() { m_list->clearSelection(); }

void CVyQtWidgetAnnotationScaleList::select(QListWidgetItem* item)
{
  m_list->setCurrentItem(item);
  item->setSelected(true);
  m_current = item;
  emit signal_actionWidgetHoverd(kInsideList);
}

// Returns true when the highlight has left the list or the list is empty, false when it is on a
// row. With five rows and none selected it goes to row 4; from row 2 it goes to row 1; from row 0
// it is cleared and kAboveList is signalled. The selection is then empty, so the next call starts
// at row 4 again.
bool CVyQtWidgetAnnotationScaleList::moveSelectionAbove()
{
  if (m_list->count() == 0)
    return true;
  if (m_list->selectedItems().isEmpty()) {
    select(m_list->item(m_list->count() - 1));
    return false;
  }
  if (m_current)
    m_current->setSelected(false);
  const int row = m_current ? m_list->row(m_current) : 0;
  if (row <= 0) {
    emit signal_actionWidgetHoverd(kAboveList);
    return true;
  }
  select(m_list->item(row - 1));
  return false;
}

bool CVyQtWidgetAnnotationScaleList::moveSelectionBelow()
{
  if (m_list->count() == 0)
    return true;
  if (m_list->selectedItems().isEmpty()) {
    select(m_list->item(0));
    return false;
  }
  if (m_current)
    m_current->setSelected(false);
  // With no remembered row the last one is assumed, so the highlight leaves the list downwards.
  // moveSelectionAbove assumes row 0 for the same reason.
  const int row = m_current ? m_list->row(m_current) : m_list->count() - 1;
  if (row >= m_list->count() - 1) {
    emit signal_actionWidgetHoverd(kBelowList);
    return true;
  }
  select(m_list->item(row + 1));
  return false;
}

void CVyQtWidgetAnnotationScaleList::slot_itemClicked(QListWidgetItem* item)
{
  if (!item)
    return;
  // Emitted before the checks on the document, so the owner hears of the click even when no scale
  // can be applied.
  emit signal_itemclicked();
  const QString name = item->text();
  const bool fit = isFitEntry(item);
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  if (!database)
    return;
  // The cast gives null for any other kind of selection set; each use below tests for it.
  auto* selection = dynamic_cast<CVySelectionSetImplPrivate*>(document->GetVyMainSelectionSet());

  bool changedViewports = false;
  if (!database->getTILEMODE()) {
    // With TILEMODE off, the active block tells whether the user works in model space through a
    // viewport or on the sheet itself. The first case changes the active viewport, the second the
    // selected ones.
    if (database->GetActiveBlockId() == database->getModelSpaceId()) {
      OdDbViewportPtr viewport = OdDbViewport::cast(database->activeViewportId().openObject(OdDb::kForWrite));
      if (fit) {
        database->StartUndoRecord(CVyString(L"VIEWPORT SCALE"));
        if (!viewport.isNull())
          viewport->setStandardScale(OdDbViewport::kScaleToFit);
        if (selection)
          selection->Clear();
        // Fitting is complete here, so CANNOSCALE isn't sent.
        return;
      }
      // An undo block still open is ended before the new record starts. The block opened next
      // spans the viewport change and is ended at the bottom of the method, after the command has
      // been sent.
      if (database->isUndoBlockStarted())
        database->blockUndoRecording(false);
      database->StartUndoRecord(CVyString(L"VIEWPORT SCALE"));
      database->blockUndoRecording(true);
      // A name the drawing's list lacks (a referenced drawing's current scale) leaves the
      // viewport as it is; the command below reports it.
      OdDbAnnotationScalePtr scale = CVyObjectAnnotationContext::GetByName(database, name);
      if (!viewport.isNull() && !scale.isNull())
        viewport->setCustomScale(scale->getScale());
    } else {
      database->StartUndoRecord(CVyString(L"VIEWPORT SCALE"));
      OdDbAnnotationScalePtr scale =
        fit ? OdDbAnnotationScalePtr() : CVyObjectAnnotationContext::GetByName(database, name);
      const std::vector<OdDbObjectId> ids = selection ? selection->GetIds() : std::vector<OdDbObjectId>();
      for (const OdDbObjectId& id : ids) {
        OdDbViewportPtr viewport = OdDbViewport::cast(id.openObject(OdDb::kForWrite));
        // The selection may hold other objects; the cast gives null for them and they are passed
        // over.
        if (viewport.isNull())
          continue;
        if (fit) {
          viewport->setStandardScale(OdDbViewport::kScaleToFit);
        } else if (!scale.isNull()) {
          viewport->setAnnotationScale(scale.get());
          viewport->setCustomScale(scale->getScale());
        } else {
          continue;
        }
        changedViewports = true;
      }
    }
  }
  // Once a selected viewport has taken the scale, CANNOSCALE is left alone. On the Model tab, or
  // inside a viewport, the flag is still false and the command goes out.
  if (!changedViewports) {
    sendCurrentScale(name);
    if (database->isUndoBlockStarted())
      database->blockUndoRecording(false);
  }
  if (!fit)
    emit signal_updateScaleValue(item->text());
}

void CVyQtWidgetAnnotationScaleList::slot_itemEntered(QListWidgetItem* item)
{
  if (!item)
    return;
  // The old highlight is dropped by hand because hovering doesn't change the list's current item.
  // m_current follows the mouse, so Enter applies the row under it.
  m_list->clearSelection();
  item->setSelected(true);
  m_current = item;
  emit signal_actionWidgetHoverd(kInsideList);
}

// The event must be a key press, since the cast is unchecked; eventFilter tests the type first.
// The result is true for unknown keys too, so no key press travels further.
bool CVyQtWidgetAnnotationScaleList::keyRules(QEvent* event)
{
  auto* key = static_cast<QKeyEvent*>(event);
  switch (key->key()) {
  case Qt::Key_Up:
  case Qt::Key_Backtab:
    moveSelectionAbove();
    break;
  case Qt::Key_Down:
  case Qt::Key_Tab:
    moveSelectionBelow();
    break;
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (m_current)
      slot_itemClicked(m_current);
    break;
  case Qt::Key_Escape:
    // Escape sends the same signal as a click but applies no scale.
    emit signal_itemclicked();
    break;
  default:
    break;
  }
  return true;
}

bool CVyQtWidgetAnnotationScaleList::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == m_list) {
    switch (event->type()) {
    case QEvent::Enter:
      emit signal_actionWidgetHoverd(kInsideList);
      return true;
    case QEvent::Leave:
      // Only the highlight goes; m_current is kept, so Enter and setScale still act on the last
      // row.
      m_list->clearSelection();
      return true;
    case QEvent::KeyPress:
      return keyRules(event);
    default:
      return QWidget::eventFilter(watched, event);
    }
  }
  if (watched == this && event->type() == QEvent::KeyPress)
    return keyRules(event);
  return QWidget::eventFilter(watched, event);
}
