/*
 * Shows and hides an auto-hide palette's content after a delay, following the pointer and the
 * keyboard focus. Enter and Leave events and focus changes lead to performHideShowActions, which
 * queues a show or a hide request and starts a one-shot timer for it. When the timer fires,
 * onTimeout acts on the request only if no later one has superseded it.
 */
#include "docking/newcvyautohidehandler.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>

#include "cvyaccessors.h"
#include "cvyprofilemanager.h"
#include "cvysystemservices.h"
#include "docking/newcvypalettewidget.h"
#include "docking/newcvywrapperwidget.h"
#include "preferences/cvypreferencesimpl.h"
#include "preferences/cvyprofileimpl.h"

namespace
{
CVyPreferencesDisplay* DisplayPreferences()
{
  // A null at any link gives null, and the callers then fall back to 300 ms for showing and 800 ms
  // for hiding.
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  auto* profile = dynamic_cast<CVyProfileImpl*>(profiles ? profiles->ProfileGetCurrent() : nullptr);
  CVyPreferencesImpl* preferences = profile ? profile->GetPreferences() : nullptr;
  return preferences ? preferences->Display() : nullptr;
}

bool PointerOver(QWidget* widget)
{
  return widget && widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(QCursor::pos()));
}
} // namespace

NewCVyAutohideHandler::NewCVyAutohideHandler(NewCVyWrapperWidget* wrapper, NewCVyPaletteWidget* palette)
  : QObject(palette), m_wrapper(wrapper), m_palette(palette)
{
  if (m_wrapper)
    m_wrapper->installEventFilter(this);
  m_palette->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, &NewCVyAutohideHandler::onFocusChanged);
}

NewCVyAutohideHandler::~NewCVyAutohideHandler() { m_requests.clear(); }

int NewCVyAutohideHandler::showDelay()
{
  CVyPreferencesDisplay* display = DisplayPreferences();
  return display ? display->GetDisplayPaletteShowDelay() : 300;
}

int NewCVyAutohideHandler::hideDelay()
{
  CVyPreferencesDisplay* display = DisplayPreferences();
  return display ? display->GetDisplayPaletteHideDelay() : 800;
}

void NewCVyAutohideHandler::setEnabled(bool on)
{
  if (m_enabled == on)
    return;
  m_enabled = on;
  // One-shot timers already started cannot be stopped from here; one that fires on an empty queue
  // just returns.
  m_requests.clear();
  m_focusInside = false;
  if (on) {
    checkIfFocusIsChild();
    performHideShowActions();
  }
}

void NewCVyAutohideHandler::addRequest(bool show)
{
  // Only the newest request stays live, since adding one marks the one before it.
  if (!m_requests.empty())
    m_requests.back().superseded = true;
  m_requests.push_back(Request{show, false});
}

void NewCVyAutohideHandler::startShowTimer()
{
  addRequest(true);
  // A negative preference counts as 0, and with this as the context object the timer dies with the
  // handler.
  QTimer::singleShot(std::max(0, showDelay()), this, &NewCVyAutohideHandler::onShowTimeout);
}

void NewCVyAutohideHandler::startHideTimer()
{
  addRequest(false);
  QTimer::singleShot(std::max(0, hideDelay()), this, &NewCVyAutohideHandler::onHideTimeout);
}

// Leaving at 0 ms and returning at 100 ms queues a superseded hide and a live show. With delays of
// 300 and 800 ms the show fires at 400 and clears the queue, so the hide timer finds nothing at
// 900.
void NewCVyAutohideHandler::onTimeout(bool show)
{
  auto it =
    std::find_if(m_requests.begin(), m_requests.end(), [show](const Request& r) { return r.show == show; });
  if (it == m_requests.end())
    return;
  if (it->superseded) {
    m_requests.erase(it);
    return;
  }
  const bool onTop = m_palette->checkFlag(NewCVyPaletteWidget::OnTop);
  const bool hidden = m_palette->checkFlag(NewCVyPaletteWidget::ContentHidden);
  if (onTop && !m_palette->isInsideDrag()) {
    if (show && hidden)
      m_palette->showContentWidgetEx();
    else if (!show && !hidden)
      m_palette->hideContentWidgetEx();
  }
  m_requests.clear();
}

void NewCVyAutohideHandler::onShowTimeout() { onTimeout(true); }

void NewCVyAutohideHandler::onHideTimeout() { onTimeout(false); }

// Focus counts only in a line edit or combo box list inside the owner, which is the wrapper while
// separated and the palette otherwise.
void NewCVyAutohideHandler::checkIfFocusIsChild()
{
  m_focusInside = false;
  QWidget* focus = QApplication::focusWidget();
  if (!focus)
    return;
  const bool separated = m_palette->isSeparated();
  QWidget* owner = separated ? static_cast<QWidget*>(m_wrapper) : static_cast<QWidget*>(m_palette);
  if (focus == m_palette->GetContentWidget() || (separated && focus == m_wrapper))
    return;
  if (!qobject_cast<QLineEdit*>(focus) && !focus->inherits("QComboBoxListView"))
    return;
  m_focusInside = owner && owner->isAncestorOf(focus);
}

void NewCVyAutohideHandler::performHideShowActions()
{
  const bool separated = m_palette->isSeparated();
  // The cursor's position decides, not the event's type, so a Leave from the palette onto its
  // visible wrapper still asks for a show.
  const bool over = PointerOver(m_palette) || (separated && PointerOver(m_wrapper));
  const bool wrapperVisible = m_wrapper && m_wrapper->isVisible();
  // Focus in a separated wrapper counts only while the wrapper is visible, so focus alone does not
  // bring hidden content back.
  if (over || (m_focusInside && (!separated || wrapperVisible)))
    startShowTimer();
  else
    startHideTimer();
}

void NewCVyAutohideHandler::onFocusChanged(QWidget*, QWidget*)
{
  if (!m_enabled)
    return;
  checkIfFocusIsChild();
  performHideShowActions();
}

bool NewCVyAutohideHandler::eventFilter(QObject* watched, QEvent* event)
{
  if (m_enabled && (event->type() == QEvent::Enter || event->type() == QEvent::Leave) &&
      (watched == m_palette || (watched == m_wrapper && m_palette->isSeparated())))
    performHideShowActions();
  return QObject::eventFilter(watched, event);
}
