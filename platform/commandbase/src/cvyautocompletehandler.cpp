/*
 * Shows the names that begin with the typed text in a popup list under the input widget. The
 * handler made by create() keeps the sorted candidates and at most one container, which owns the
 * list view and its model. A container has to exist before a widget can be pushed; pushing
 * connects the list's signals to whichever of the expected slots that widget has, and popping cuts
 * them again. displayList() then filters the candidates and places the list, or hides it when
 * nothing matches or no widget is connected.
 */
#include "cvyautocompletehandler.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QStringListModel>
#include <QWidget>

namespace
{
CVyAutocompleteHandler* g_handler = nullptr;

// The slots are looked up at run time, so a widget of any class can be an owner and implement some
// or none of them. Normalizing brings the signature into the form the meta object stores.
bool hasSlot(const QObject* target, const char* signature)
{
  return target->metaObject()->indexOfSlot(QMetaObject::normalizedSignature(signature).constData()) >= 0;
}
} // namespace

CVyAutocompleteContainer::CVyAutocompleteContainer(QWidget* owner) : m_owner(owner)
{
  // A window of its own that never takes the focus from the line the user types in.
  m_listView = new QListView;
  m_listView->setObjectName(QStringLiteral("CVyAutocompleteList"));
  m_listView->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
  m_listView->setAttribute(Qt::WA_ShowWithoutActivating);
  m_listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_listView->setSelectionMode(QAbstractItemView::SingleSelection);
  m_listView->setMouseTracking(true);
  m_model = new QStringListModel(this);
  m_listView->setModel(m_model);
  // Key presses arrive at the view itself but mouse presses at its viewport, so both need the
  // filter.
  m_listView->installEventFilter(this);
  m_listView->viewport()->installEventFilter(this);
}

CVyAutocompleteContainer::~CVyAutocompleteContainer()
{
  // The view was made without a parent, so it is deleted here, and only after detach(), which
  // still hides it.
  detach();
  delete m_listView;
}

bool CVyAutocompleteContainer::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() == QEvent::KeyPress && watched == m_listView) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      m_navigating = true;
      break;
    default:
      break;
    }
  } else if (event->type() == QEvent::MouseButtonPress && watched == m_listView->viewport()) {
    m_listInteraction = true;
  }
  // The events are only noted in the two flags, never consumed, so the list still moves its
  // selection and reacts to the click.
  return false;
}

void CVyAutocompleteContainer::attach(QWidget* owner, QWidget* companion)
{
  // Cutting the old connections first keeps a widget that is pushed twice from getting each signal
  // twice.
  detach();
  m_owner = owner;
  m_companion = companion;
  if (!owner)
    return;
  // Connecting by name allows a slot with fewer arguments than the signal: the owner gets the
  // newly selected items and the deselected ones are dropped.
  if (hasSlot(owner, "slot_handleSelectionChanged(QItemSelection)"))
    m_connections << connect(m_listView->selectionModel(),
                             SIGNAL(selectionChanged(QItemSelection, QItemSelection)), owner,
                             SLOT(slot_handleSelectionChanged(QItemSelection)));
  if (hasSlot(owner, "slot_itemEntered(QModelIndex)"))
    m_connections << connect(m_listView, SIGNAL(entered(QModelIndex)), owner,
                             SLOT(slot_itemEntered(QModelIndex)));
  if (hasSlot(owner, "slot_processSearchItem(QModelIndex)"))
    m_connections << connect(m_listView, SIGNAL(pressed(QModelIndex)), owner,
                             SLOT(slot_processSearchItem(QModelIndex)));
  // This is cleared even when the owner has none of the slots, so the list can still be shown for
  // it.
  m_connectionRemoved = false;
}

void CVyAutocompleteContainer::detach()
{
  for (const QMetaObject::Connection& connection : m_connections)
    disconnect(connection);
  m_connections.clear();
  // The owner pointer stays as it was; this flag is what tells displayList() to keep the list
  // hidden.
  m_connectionRemoved = true;
  m_listView->hide();
}

void CVyAutocompleteContainer::filter(const QString& text, const QStringList& candidates)
{
  m_filterText = text;
  m_navigating = false;
  m_listInteraction = false;
  QStringList matches;
  // Every name starts with an empty text, so without this test an empty line would list all
  // candidates. Case is ignored: "li" finds "LINE" but not "PLINE".
  if (!text.isEmpty())
    for (const QString& name : candidates)
      if (name.startsWith(text, Qt::CaseInsensitive))
        matches << name;
  m_model->setStringList(matches);
}

CVyAutocompleteHandler* CVyAutocompleteHandler::create()
{
  if (!g_handler)
    g_handler = new CVyAutocompleteHandler;
  return g_handler;
}

CVyAutocompleteHandler* CVyAutocompleteHandler::getInstance() { return g_handler; }

void CVyAutocompleteHandler::destroy()
{
  delete g_handler;
  g_handler = nullptr;
}

CVyAutocompleteHandler::~CVyAutocompleteHandler() { delete m_container; }

void CVyAutocompleteHandler::setCandidates(const QStringList& names)
{
  m_candidates = names;
  // filter() keeps this order, so the matches come out sorted as well.
  m_candidates.sort(Qt::CaseInsensitive);
  m_candidates.removeDuplicates();
}

CVyAutocompleteContainer* CVyAutocompleteHandler::createAutocompleteContainer(QWidget* owner)
{
  // An existing container is returned with its present owner; only attach() changes the owner
  // afterwards.
  if (!m_container)
    m_container = new CVyAutocompleteContainer(owner);
  return m_container;
}

void CVyAutocompleteHandler::removeAutocompleteContainer(bool)
{
  delete m_container;
  m_container = nullptr;
}

void CVyAutocompleteHandler::pushWidgetInAutocomplete(QWidget* target, QWidget* companion)
{
  if (m_container && target)
    m_container->attach(target, companion);
}

void CVyAutocompleteHandler::popWidgetFromAutocomplete(QWidget* target, QWidget*)
{
  // A late pop from a widget that has already been replaced must not disconnect its successor.
  if (m_container && m_container->owner() == target)
    m_container->detach();
}

void CVyAutocompleteHandler::displayList(const QString& text, bool show)
{
  if (!m_container)
    return;
  // Filtering also runs when the list is to be hidden, so the model and the interaction flags
  // always belong to the latest text.
  m_container->filter(text, m_candidates);
  QListView* list = m_container->listView();
  QWidget* owner = m_container->owner();
  if (!show || m_container->isConnectionRemoved() || !owner || !owner->isVisible() ||
      m_container->m_model->rowCount() == 0) {
    list->hide();
    return;
  }
  // At most ten rows are visible and the rest scroll: 25 matches with rows 18 pixels high and a
  // frame of 1 give 10 * 18 + 2 = 182 pixels.
  const int rows = qMin(m_container->m_model->rowCount(), 10);
  list->resize(owner->width(), rows * qMax(list->sizeHintForRow(0), 1) + 2 * list->frameWidth());
  // The list is a window of its own, so the owner's lower left corner has to be given in screen
  // coordinates.
  list->move(owner->mapToGlobal(QPoint(0, owner->height())));
  list->show();
}

void CVyAutocompleteHandler::hideList()
{
  if (m_container)
    m_container->listView()->hide();
}

void CVyAutocompleteHandler::removedAutoCompleteListNotification()
{
  if (!m_container)
    return;
  m_container->listView()->hide();
  m_container->m_navigating = false;
  m_container->m_listInteraction = false;
}
