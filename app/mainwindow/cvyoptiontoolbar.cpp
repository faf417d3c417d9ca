/*
 * Shows the options of the current command as toolbar buttons beside a fixed Help button. The
 * actions come from a callback shared by all bars, which a scope object installs for its lifetime.
 * SetDockWidget moves the bar from standalone to docked mode: docked, it shows a placeholder text
 * when there are no options, while standalone it hides its parent instead. Update replaces the
 * buttons in both modes, and in docked mode it also runs whenever the bar is shown.
 */
#include "mainwindow/cvyoptiontoolbar.h"
#include "services/cvynohostinstalled.h"

#include <QAction>
#include <QIcon>
#include <QDockWidget>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "cvyaccessors.h"
#include "cvyhelp.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysystemfiles.h"
#include "cvysystemservices.h"
#include "cvyutils.h"
#include "docking/cvydockwidgetimpl.h"

namespace
{
const int kLargest = 16777215;
// One source for the whole process, created on first use, so a change affects every bar.
CVyOptionToolBar::KeywordSource& keywordSource()
{
  static CVyOptionToolBar::KeywordSource source;
  return source;
}
QString placeholderText() { return CVyOptionToolBar::tr("No command options available"); }
} // namespace

// Installs a source and remembers the one before it; the destructor puts that one back. Scopes
// must therefore end in reverse order: if B was opened inside A, ending B brings A's source back.
CVyOptionToolBar::KeywordSourceScope::KeywordSourceScope(KeywordSource source) : m_previous(keywordSource())
{
  keywordSource() = std::move(source);
}

CVyOptionToolBar::KeywordSourceScope::~KeywordSourceScope() { keywordSource() = std::move(m_previous); }

bool CVyOptionToolBar::HasKeywordSource() { return static_cast<bool>(keywordSource()); }

CVyOptionToolBar::CVyOptionToolBar(QWidget* parent) : QWidget(parent)
{
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_outerBar = new QToolBar(this);
  m_outerBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  m_outerBar->setIconSize(QSize(16, 16));
  // The options get a nested bar of their own, so clearing them leaves the Help action on the
  // outer bar untouched.
  m_optionBar = new QToolBar(m_outerBar);
  m_optionBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  m_helpAction = new QAction(QIcon(QStringLiteral(":/images/small_icons/command/help.png")), tr("Help"), this);
  connect(m_helpAction, &QAction::triggered, this, &CVyOptionToolBar::OnHelpClicked);
  m_outerBar->addWidget(m_optionBar);
  m_outerBar->addAction(m_helpAction);
  layout->addWidget(m_outerBar);
  layout->addStretch();
}

// Ignores null. It sets the dock and creates the placeholder together, and the docked branch of
// Update relies on having both.
void CVyOptionToolBar::SetDockWidget(CVyDockWidgetImpl* dock)
{
  if (!dock)
    return;
  m_standalone = false;
  m_dock = dock;
  // A bar that is the frame's content already stays where it is (a new parent would hide it).
  if (parentWidget() != dock->GetVyWidget())
    setParent(dock->GetVyWidget());
  auto* frame = qobject_cast<QDockWidget*>(dock->GetVyWidget());
  if (frame) {
    connect(frame, &QDockWidget::topLevelChanged, this, &CVyOptionToolBar::OnTopLevelChanged);
    connect(frame, &QDockWidget::dockLocationChanged, this, &CVyOptionToolBar::OnLocationChanged);
  }
  int placeholderWidth = 0;
  {
    // Rendered once so that their sizes settle.
    QLabel label(placeholderText());
    QPushButton button(QStringLiteral("Test"));
    label.adjustSize();
    button.adjustSize();
    QPixmap labelPixmap(label.size());
    label.render(&labelPixmap);
    QPixmap buttonPixmap(button.size());
    button.render(&buttonPixmap);
    placeholderWidth = label.width();
    // The bar is as high as the taller of the two samples: a label of 16 and a button of 25 give
    // 25.
    m_barHeight = std::max(label.height(), button.height());
  }
  m_minDockHeight = 30;
  m_maxFloatHeight = 50;
  setMinimumHeight(m_barHeight);
  dock->setMinimumSize(kLargest, 30);
  dock->GetVyWidget()->setMinimumWidth(0);
  if (frame && frame->isFloating()) {
    setMaximumHeight(m_barHeight);
    dock->setMaximumSize(kLargest, 30);
  } else {
    setMaximumHeight(kLargest);
    dock->setMaximumSize(kLargest, kLargest);
  }
  m_outerBar->setMovable(false);
  // The placeholder is a child of the outer bar but not part of its layout, so it has to be
  // positioned by hand and does not count in sizeHint().
  m_placeholder = new QLabel(placeholderText(), m_outerBar);
  m_placeholder->setMinimumWidth(placeholderWidth);
  m_placeholder->setMaximumHeight(m_barHeight);
  m_placeholder->move(m_margin, 0);
}

// Returns 0 while the toolbar has no widget for the action, so the width sums simply leave it out.
int CVyOptionToolBar::helpButtonWidth() const
{
  QWidget* button = m_outerBar->widgetForAction(m_helpAction);
  return button ? button->width() : 0;
}

void CVyOptionToolBar::OnTopLevelChanged(bool floating)
{
  if (!m_dock)
    return;
  // While the placeholder shows, the width is added up by hand: a text of 180, margins of 4 and a
  // Help button of 22 give 180 + 8 + 22 = 210.
  const int width = (!m_placeholder || m_placeholder->isHidden())
                        ? sizeHint().width()
                        : m_placeholder->sizeHint().width() + 2 * m_margin + helpButtonWidth();
  m_dock->setMinimumSize(width, m_minDockHeight);
  if (floating) {
    setMaximumHeight(m_barHeight);
    m_dock->setMaximumSize(kLargest, m_maxFloatHeight);
    if (m_placeholder)
      m_placeholder->move(m_margin, 0);
  } else {
    // Docking lifts the height limits that floating had set.
    setMaximumHeight(kLargest);
    m_dock->setMaximumSize(kLargest, kLargest);
  }
}

void CVyOptionToolBar::OnLocationChanged(Qt::DockWidgetArea area)
{
  const Qt::Orientation orientation =
      (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) ? Qt::Vertical : Qt::Horizontal;
  m_outerBar->setOrientation(orientation);
  m_optionBar->setOrientation(orientation);
}

// Help opens even without a current profile; the file name is then a default-constructed string.
void CVyOptionToolBar::OnHelpClicked()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  CVySystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
  if (CVyHelp* help = GetVyHelp())
    help->Help(files ? files->GetHelpFile() : CVyString(), 3082, false, nullptr, 16);
}

void CVyOptionToolBar::UpdateIcons() { m_helpAction->setIcon(CVyUtils::GetIcon(13, 16, false)); }

// True only if a source is installed, reports success and delivers at least one action. The list
// may hold actions even on false, so the caller must delete them.
bool CVyOptionToolBar::requestActions(QList<QAction*>& actions)
{
  const KeywordSource& source = keywordSource();
  if (!source)
    VyNoHostInstalled("CVyOptionToolBar::KeywordSource");
  return source && source(actions, this) && !actions.isEmpty();
}

// Works on a copy of the list, since removal changes the original. The bar deletes the actions, so
// a source must hand out new ones on each request and keep none.
void CVyOptionToolBar::clearActions()
{
  const QList<QAction*> old = m_optionBar->actions();
  for (QAction* action : old) {
    m_optionBar->removeAction(action);
    delete action;
  }
}

void CVyOptionToolBar::Update()
{
  QList<QAction*> actions;
  if (!m_standalone) {
    // A hidden bar skips the work, because showEvent calls Update again.
    if (isHidden())
      return;
    clearActions();
    if (m_placeholder)
      m_placeholder->move(m_margin, 0);
    const bool any = requestActions(actions);
    if (!m_dock) {
      // Without a dock nothing takes the actions over, so they are deleted here.
      qDeleteAll(actions);
      return;
    }
    if (!any) {
      qDeleteAll(actions);
      m_placeholder->show();
      m_dock->setMinimumSize(m_placeholder->sizeHint().width() + 2 * m_margin + helpButtonWidth(),
                             m_minDockHeight);
      return;
    }
    m_optionBar->addActions(actions);
    m_optionBar->setMinimumHeight(m_optionBar->iconSize().height());
    m_placeholder->hide();
    m_dock->setMinimumSize(sizeHint().width(), m_minDockHeight);
    return;
  }
  QWidget* parent = parentWidget();
  // On failure the whole parent disappears, and the old buttons stay in the bar until the next
  // successful request.
  if (!requestActions(actions)) {
    qDeleteAll(actions);
    if (parent)
      parent->hide();
    return;
  }
  if (parent) {
    parent->show();
    // The last update pinned the parent to the old size; the limits are lifted here and set to the
    // new hint at the end.
    parent->setMinimumSize(0, 0);
    parent->setMaximumSize(kLargest, kLargest);
  }
  // Painting is suspended so that the emptied bar does not flash between the old and the new
  // buttons.
  m_optionBar->setUpdatesEnabled(false);
  m_outerBar->setOrientation(Qt::Vertical);
  m_optionBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  m_optionBar->setOrientation(Qt::Vertical);
  clearActions();
  m_optionBar->addActions(actions);
  m_optionBar->setMinimumHeight(m_optionBar->iconSize().height());
  m_optionBar->setUpdatesEnabled(true);
  if (parent) {
    parent->setMinimumSize(sizeHint());
    parent->setMaximumSize(sizeHint());
  }
}

void CVyOptionToolBar::showEvent(QShowEvent* event)
{
  UpdateIcons();
  QWidget::showEvent(event);
  // Standalone bars are left out, since their Update shows and hides the parent itself.
  if (!m_standalone)
    Update();
}
