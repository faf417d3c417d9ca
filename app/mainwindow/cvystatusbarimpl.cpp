/*
 * Builds the status bar and keeps its toggles, labels and progress bar in step with the drawing
 * and the host variables. A click or a context menu item toggles a button, whose signal runs a
 * slot that writes the variable; the opposite way, UpdateButtons and sysVarChanged set the buttons
 * with signals blocked, so nothing is written back. Messages and coordinates meet in SetText,
 * which finds a resting message when it is given none. While m_guiOff is set, the refreshing
 * methods return early, until StartProgressor asks again whether there is a GUI.
 */
#include "mainwindow/cvystatusbarimpl.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QThread>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cvymainwindowhelpers.h"
#include "DbDatabase.h"
#include "commands/cvydieselengine.h"
#include "cvyaccessors.h"
#include "cvycustomevent.h"
#include "startup/vycustomevents.h"
#include "cvycustblockutils.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvygridtracker.h"
#include "cvyhostappservices.h"
#include "cvymainframe.h"
#include "cvysystemservices.h"
#include "cvytestutils.h"
#include "cvyunitsformatter.h"
#include "cvyutils.h"
#include "cvyviewdrawcontextimpl.h"
#include "cvyobjectannotationcontext.h"
#include "cvyselectionsetimplprivate.h"
#include "DbViewport.h"
#include "DbBlockTableRecord.h"
#include "DbLayout.h"
#include "DbDictionary.h"
#include "preferences/cvypreferencesimpl.h"
#include "preferences/cvyprofileimpl.h"
#include "cvyprofilemanager.h"
#include "DbAnnotationScale.h"

namespace
{
// OSMODE's bit for snaps that are chosen but suspended.
constexpr int kSnapsSuspended = 0x4000;
constexpr int kPolarBit = 0x8;
constexpr int kTrackBit = 0x10;

using VyMainWindow::ActiveDatabase;

// Widgets change while drawing windows keep still; a lock held already is left alone.
template <typename Change>
void underSceneLock(Change change)
{
  if (CVyViewDrawContextImpl::IsSceneUpdatingLocked()) {
    change();
    return;
  }
  CVyViewDrawContextImpl::LockSceneUpdate(true);
  try {
    change();
  } catch (...) {
    // The lock must come off before the exception leaves, or the drawing windows would stay still
    // afterwards.
    CVyViewDrawContextImpl::LockSceneUpdate(false);
    throw;
  }
  CVyViewDrawContextImpl::LockSceneUpdate(false);
}

// Without a profile the layout tabs count as shown, so the model and sheet buttons stay hidden.
bool layoutTabsShown()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  auto* profile = dynamic_cast<CVyProfileImpl*>(profiles ? profiles->ProfileGetCurrent() : nullptr);
  CVyPreferencesImpl* preferences = profile ? profile->GetPreferences() : nullptr;
  CVyPreferencesDisplay* display = preferences ? preferences->Display() : nullptr;
  return !display || display->GetDisplayLayoutTabs();
}

// The layout tabs shown again; the preference hides the model and sheet buttons in turn.
void showLayoutTabs()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  auto* profile = dynamic_cast<CVyProfileImpl*>(profiles ? profiles->ProfileGetCurrent() : nullptr);
  CVyPreferencesImpl* preferences = profile ? profile->GetPreferences() : nullptr;
  if (CVyPreferencesDisplay* display = preferences ? preferences->Display() : nullptr)
    display->SetDisplayLayoutTabs(true);
}

// Activates a layout by name; the name stays one value also with blanks in it.
void sendActivation(const QString& name)
{
  CVySystemServices* hub = GetVySystemServices();
  if (!hub || name.isEmpty())
    return;
  CVySystemServices::CVyExpressionParserData data;
  data.ignoreWhiteSpace = true;
  data.hiddenCommandAllowed = true;
  // The argument list takes a bare pointer, so the wide copy has to live until the call returns.
  const std::wstring text = name.toStdWString();
  hub->SendStringToExecute(&data, -5002, -5002, 5005, L"_.SHEET_CONTROL", 5005, L"_ACTIVATE", 5005,
                           text.c_str(), 5000);
}

QString layoutName(const OdDbObjectId& id)
{
  OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject());
  return layout.isNull() ? QString() : CVyString(layout->getLayoutName()).toQString();
}

bool onOwnThread(const QObject* object) { return QThread::currentThread() == object->thread(); }

// Work in a sheet's own space: a sheet is shown and none of its viewports is worked in. Inside a
// viewport (CVPORT names one of the sheet's that is on, as MSPACE leaves it) the work is in model
// space, and the button says so.
bool inSheetSpace(CVyDatabase* database)
{
  if (database->getActiveLayoutBTRId() == database->getModelSpaceId())
    return false;
  // CVPORT 1 stands for the sheet itself, so values up to 1 need no search. With 3, the sheet's
  // viewports are searched: number 3 switched on gives false, while a 3 that matches no viewport
  // that is on still counts as sheet space.
  const int current = database->getCVPORT();
  if (database->getTILEMODE() || current <= 1)
    return true;
  OdDbBlockTableRecordPtr sheet = OdDbBlockTableRecord::cast(database->getActiveLayoutBTRId().openObject());
  for (OdDbObjectIteratorPtr it = sheet.isNull() ? OdDbObjectIteratorPtr() : sheet->newIterator();
       !it.isNull() && !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity();
    if (entity.isNull() || !entity->isKindOf(OdDbViewport::desc()))
      continue;
    OdDbViewportPtr viewport = OdDbViewport::cast(entity);
    if (viewport->number() == current && viewport->isOn())
      return false;
  }
  return true;
}
} // namespace

CVyQtProgressBar::CVyQtProgressBar(QWidget* parent) : QProgressBar(parent)
{
  CVySystemServices* hub = GetVySystemServices();
  // The highlight colour is read once, here, so the bar keeps it when the palette changes later.
  // Other themes keep the ordinary look.
  if (hub && static_cast<int>(hub->GetRibbonTheme()) > 1)
    setStyleSheet(
      QStringLiteral("QProgressBar {    border: 1px solid black;    border-radius: 0px;    color: "
                     "white;    text-align: center;    background: transparent;}QProgressBar::chunk{ "
                     "   background-color: %1;}")
        .arg(palette().color(QPalette::Highlight).name()));
}

// Qt gives an empty text for the busy state, where minimum and maximum are both 0. A format
// without placeholders needs no value, so it is shown as it stands: Loading appears, while %p%
// stays empty.
QString CVyQtProgressBar::text() const
{
  const QString shown = QProgressBar::text();
  const QString pattern = format();
  if (shown.isEmpty() && minimum() == 0 && maximum() == 0 && !pattern.contains(QLatin1String("%m")) &&
      !pattern.contains(QLatin1String("%v")) && !pattern.contains(QLatin1String("%p")))
    return pattern;
  return shown;
}

// Widgets are added from left to right: message, two groups of toggles, annotation scale, Model
// and Sheet, with the coordinates as a permanent widget at the right end. The object names given
// here are keys: reflect, SetVisible, ShowLayoutButtons and the settings table in OnAction go by
// them, so a rename must reach those too.
CVyStatusBarImpl::CVyStatusBarImpl(QWidget* parent) : QStatusBar(parent)
{
  setObjectName(QStringLiteral("statusBar"));
  if (CVyHostAppServices* host = VyMainWindow::HostServices())
    m_debugMode2 = host->getDEBUGMODE2();

  m_message = new QLabel(this);
  m_message->setObjectName(QStringLiteral("left_label"));
  m_message->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  addWidget(m_message, 1);

  QHBoxLayout* box = nullptr;
  m_group1 = addGroup(QStringLiteral("hbox_1"), box);
  addToggle(box, "SNAP", QT_TR_NOOP("Snap"), QT_TR_NOOP("Snap [F9]"), &CVyStatusBarImpl::OnSNAPButton);
  addToggle(box, "GRID", QT_TR_NOOP("Grid"), QT_TR_NOOP("Grid [F7]"), &CVyStatusBarImpl::OnGRIDButton);
  addToggle(box, "ORTHO", QT_TR_NOOP("Ortho"), QT_TR_NOOP("Ortho [F8]"), &CVyStatusBarImpl::OnORTHOButton);
  addWidget(m_group1, 0);

  m_group2 = addGroup(QStringLiteral("hbox_2"), box);
  addToggle(box, "POLAR", QT_TR_NOOP("Polar"), QT_TR_NOOP("Polar [F10]"), &CVyStatusBarImpl::OnPOLARButton);
  addToggle(box, "ESNAP", QT_TR_NOOP("ESnap"), QT_TR_NOOP("ESnap [F3]"), &CVyStatusBarImpl::OnENTSNAPButton);
  if (m_debugMode2 & 0x800000)
    addToggle(box, "3DESNAP", QT_TR_NOOP("3DESnap"), QT_TR_NOOP("3DESnap [F4]"),
              &CVyStatusBarImpl::On3DENTSNAPButton);
  addToggle(box, "ETRACK", QT_TR_NOOP("ETrack"), QT_TR_NOOP("ETrack [F11]"),
            &CVyStatusBarImpl::OnENTTRACKButton);
  addToggle(box, "QINPUT", QT_TR_NOOP("QInput"), QT_TR_NOOP("QInput [F12]"), &CVyStatusBarImpl::OnDYNButton);
  if (m_debugMode2 & 0x40)
    addToggle(box, "CYCLINGSELECTION", QT_TR_NOOP("Cycling Selection"),
              QT_TR_NOOP("Cycling Selection [CTRL+W]"), &CVyStatusBarImpl::OnCYCSELButton);
  addToggle(box, "LWT", QT_TR_NOOP("LWeight"), nullptr, &CVyStatusBarImpl::OnLWTButton);
  QToolButton* model =
    addToggle(box, "MODEL", QT_TR_NOOP("MODEL"), nullptr, &CVyStatusBarImpl::OnMODELButton);
  // This button has no On, Off and Settings to offer, so it leaves the shared context menu.
  disconnect(model, &QWidget::customContextMenuRequested, this, &CVyStatusBarImpl::DisplayContextMenu);
  model->setChecked(true);
  if (CVyUtils::isDynamicUcsEnabled()) {
    QToolButton* ccs =
      addToggle(box, "Dynamic CCS", QT_TR_NOOP("Dynamic CCS"), nullptr, &CVyStatusBarImpl::OnDYNCCSButton);
    disconnect(ccs, &QWidget::customContextMenuRequested, this, &CVyStatusBarImpl::DisplayContextMenu);
  }
  addWidget(m_group2, 0);

  m_annotationGroup = addGroup(QStringLiteral("hbox_4"), box);
  m_annotationButton = new QToolButton(m_annotationGroup);
  m_annotationButton->setObjectName(QStringLiteral("Annotation"));
  m_annotationButton->setText(QStringLiteral(" ") + tr("Annotation"));
  m_annotationButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  m_annotationButton->setLayoutDirection(Qt::RightToLeft);
  m_annotationButton->setCheckable(true);
  m_annotationButton->setFocusPolicy(Qt::NoFocus);
  m_annotationButton->setContextMenuPolicy(Qt::CustomContextMenu);
  box->addWidget(m_annotationButton);
  m_scaleLabel = new QLabel(m_annotationGroup);
  m_scaleLabel->setObjectName(QStringLiteral("right_label"));
  m_scaleLabel->setTextFormat(Qt::RichText);
  m_scaleLabel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
  box->addWidget(m_scaleLabel);
  addWidget(m_annotationGroup, 0);
  createAnnotationMenu();

  m_layoutButtons = new QWidget(this);
  auto* layoutBox = new QHBoxLayout(m_layoutButtons);
  layoutBox->setObjectName(QStringLiteral("hbox_3"));
  layoutBox->setContentsMargins(1, 1, 1, 1);
  m_modelButton = new QToolButton(m_layoutButtons);
  m_modelButton->setObjectName(QStringLiteral("Model"));
  m_modelButton->setText(tr("Model"));
  m_sheetButton = new QToolButton(m_layoutButtons);
  m_sheetButton->setObjectName(QStringLiteral("Sheet"));
  m_sheetButton->setText(QStringLiteral(" ") + tr("Sheet"));
  m_sheetButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  m_sheetButton->setLayoutDirection(Qt::RightToLeft);
  for (QToolButton* button : {m_modelButton, m_sheetButton}) {
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(button, &QWidget::customContextMenuRequested, this, &CVyStatusBarImpl::DisplayContextMenu);
    layoutBox->addWidget(button);
  }
  // Model listens to toggled, which also fires on setChecked, so updates must block its signals.
  // Sheet listens to clicked, which setChecked does not fire, so setting its state does not open
  // the menu.
  connect(m_modelButton, &QToolButton::toggled, this, &CVyStatusBarImpl::OnMODELLAYOUTButton);
  connect(m_sheetButton, &QToolButton::clicked, this, &CVyStatusBarImpl::popupSheetMenu);
  addWidget(m_layoutButtons, 0);
  m_layoutButtons->setVisible(!layoutTabsShown());

  m_coordinates = new QLabel(this);
  m_coordinates->setObjectName(QStringLiteral("right_label"));
  m_coordinates->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
  {
    // A sample text sets the first width, so the label does not jump with the digits; SetText
    // widens it for longer texts and does not narrow it again.
    QLabel measure(QStringLiteral("10000.0000, 10000.0000, 0.0000"));
    m_coordinates->setMinimumWidth(measure.sizeHint().width());
  }
  m_coordinates->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_coordinates, &QWidget::customContextMenuRequested, this, &CVyStatusBarImpl::DisplayContextMenu);
  addPermanentWidget(m_coordinates, 1);

  m_progress = new CVyQtProgressBar(nullptr);
  m_progress->setRange(0, 100);
  m_progress->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  m_progress->setFocusPolicy(Qt::NoFocus);
  m_progress->setAlignment(Qt::AlignCenter);
  addWidget(m_progress, 1);
  m_progress->hide();

  setFocusPolicy(Qt::NoFocus);
}

CVyStatusBarImpl::~CVyStatusBarImpl() = default;

// Hands back two things: the frame, and through box the layout for the caller's next buttons. One
// variable in the constructor thus moves from group to group. The bar owns the frame, but the
// caller still has to place it with addWidget.
QFrame* CVyStatusBarImpl::addGroup(const QString& layoutName, QHBoxLayout*& box)
{
  auto* group = new QFrame(this);
  group->setFrameShape(QFrame::NoFrame);
  group->setFrameShadow(QFrame::Plain);
  group->setLineWidth(1);
  box = new QHBoxLayout(group);
  box->setObjectName(layoutName);
  box->setContentsMargins(1, 1, 1, 1);
  return group;
}

// The name is kept untranslated for lookups, while text and tooltip pass through tr, which needs
// their literals marked at the call. The slot hangs on toggled, so a click, toggle() and an
// unblocked setChecked that changes the state lead to it alike.
QToolButton* CVyStatusBarImpl::addToggle(QHBoxLayout* box, const char* name, const char* text,
                                         const char* tooltip, void (CVyStatusBarImpl::*slot)(bool))
{
  auto* button = new QToolButton(box->parentWidget());
  button->setObjectName(QString::fromLatin1(name));
  button->setText(tr(text));
  if (tooltip)
    button->setToolTip(tr(tooltip));
  button->setCheckable(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setContextMenuPolicy(Qt::CustomContextMenu);
  box->addWidget(button);
  connect(button, &QToolButton::toggled, this, slot);
  connect(button, &QWidget::customContextMenuRequested, this, &CVyStatusBarImpl::DisplayContextMenu);
  return button;
}

bool CVyStatusBarImpl::guiOff() const { return m_guiOff; }

// Shows a state without acting on it: with signals blocked, setChecked does not reach the button's
// slot, which would write the variable again. The earlier blocking state is put back, not simply
// cleared. A button that was not built is skipped.
void CVyStatusBarImpl::reflect(const char* name, bool on)
{
  if (m_guiOff)
    return;
  auto* button = findChild<QToolButton*>(QString::fromLatin1(name));
  if (!button)
    return;
  const bool blocked = button->blockSignals(true);
  button->setChecked(on);
  button->blockSignals(blocked);
}

void CVyStatusBarImpl::OnSNAPChanged(bool on) { reflect("SNAP", on); }
void CVyStatusBarImpl::OnGRIDChanged(bool on) { reflect("GRID", on); }
void CVyStatusBarImpl::OnORTHOChanged(bool on) { reflect("ORTHO", on); }
void CVyStatusBarImpl::OnPOLARChanged(bool on) { reflect("POLAR", on); }
void CVyStatusBarImpl::OnOSNAPChanged(bool on) { reflect("ESNAP", on); }
void CVyStatusBarImpl::OnENTTRACKChanged(bool on) { reflect("ETRACK", on); }
void CVyStatusBarImpl::OnSELCYCChanged(bool on) { reflect("CYCLINGSELECTION", on); }
void CVyStatusBarImpl::OnDYNChanged(bool on) { reflect("QINPUT", on); }
void CVyStatusBarImpl::OnDYNCCSChanged(bool on) { reflect("Dynamic CCS", on); }
void CVyStatusBarImpl::OnLWTChanged(bool on) { reflect("LWT", on); }

// The text and not the pressed state tells model from sheet. A click unchecks the button, so it is
// pressed again here, with signals blocked because OnMODELButton would otherwise send a command.
void CVyStatusBarImpl::OnMODELChanged(bool sheet)
{
  if (m_guiOff)
    return;
  auto* button = findChild<QToolButton*>(QStringLiteral("MODEL"));
  if (!button)
    return;
  const bool blocked = button->blockSignals(true);
  button->setChecked(true);
  button->setText(sheet ? tr("SHEET") : tr("MODEL"));
  button->blockSignals(blocked);
}

void CVyStatusBarImpl::confirm(const char*, bool on, const char* onText, const char* offText)
{
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return;
  // The command line shows HTML, so the angle brackets are written as entities.
  hub->Write(CVyString(QStringLiteral("&lt;") + tr(on ? onText : offText) + QStringLiteral("&gt;")),
             ACTIVE_DOCUMENT());
}

void CVyStatusBarImpl::runMacro(const wchar_t* macro)
{
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return;
  CVySystemServices::CVyExpressionParserData data;
  data.ignoreMacroSymbols = false;
  hub->SendStringToExecute(&data, 1000, macro, 5000);
}

// Keeps a mode in the size of the number and on or off in its sign, so switching off does not lose
// the mode. Off turns 2 into -2 and on turns it back into 2; on from 0 takes defaultMode, and off
// leaves 0 or a negative value as it is.
short CVyStatusBarImpl::SignRule(short value, bool on, short defaultMode)
{
  if (on)
    return value < 0 ? static_cast<short>(-value) : (value == 0 ? defaultMode : value);
  return value > 0 ? static_cast<short>(-value) : value;
}

// Without a drawing the drawing's toggles have nothing to set, so they confirm nothing either.
void CVyStatusBarImpl::OnSNAPButton(bool on)
{
  CVyDatabase* database = ActiveDatabase();
  if (!database)
    return;
  database->setSNAPMODE(on);
  confirm("SNAP", on, QT_TR_NOOP("Snap On"), QT_TR_NOOP("Snap Off"));
}

void CVyStatusBarImpl::OnGRIDButton(bool on)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  if (!database)
    return;
  confirm("GRID", on, QT_TR_NOOP("Grid On"), QT_TR_NOOP("Grid Off"));
  // A grid too dense to draw is still switched on; the button shows it as GRIDMODE does.
  if (on && CVyGridTracker::IsGridTooDense(document->GetActiveVyView(), database))
    if (CVySystemServices* hub = GetVySystemServices())
      hub->Write(CVyString(tr("Grid too dense to display ")), nullptr);
  database->setGRIDMODE(on);
  OnGRIDChanged(database->getGRIDMODE());
}

void CVyStatusBarImpl::OnORTHOButton(bool on)
{
  CVyDatabase* database = ActiveDatabase();
  if (!database)
    return;
  database->setORTHOMODE(on);
  confirm("ORTHO", on, QT_TR_NOOP("Ortho On"), QT_TR_NOOP("Ortho Off"));
}

void CVyStatusBarImpl::OnPOLARButton(bool on)
{
  CVyHostAppServices* host = VyMainWindow::HostServices();
  if (!host)
    return;
  // Setting or clearing the one bit spares the others: from 24, off gives 16, and on brings back
  // 24.
  const short value = host->getDYNASNAP();
  host->setDYNASNAP(static_cast<short>(on ? (value | kPolarBit) : (value & ~kPolarBit)));
  confirm("POLAR", on, QT_TR_NOOP("Polar On"), QT_TR_NOOP("Polar Off"));
}

void CVyStatusBarImpl::OnENTSNAPButton(bool on)
{
  CVyHostAppServices* host = VyMainWindow::HostServices();
  if (!host)
    return;
  const int osmode = static_cast<OdUInt16>(host->getOSMODE());
  if (osmode == 0 || (osmode == kSnapsSuspended && on)) {
    // No running snap is chosen: the user picks them in the drafting settings.
    runMacro(L"^P'_+DRAFTINGOPTIONS 3");
    // A click may already have pressed the button though no snap runs yet, so it is released
    // without calling this method again.
    reflect("ESNAP", false);
    return;
  }
  // On clears the suspend bit and off sets it, so the chosen snaps survive: 3 becomes 0x4003 and
  // then 3 again.
  host->setOSMODE(static_cast<OdInt16>(on ? (osmode & ~kSnapsSuspended) : (osmode | kSnapsSuspended)));
  confirm("ESNAP", on, QT_TR_NOOP("ESnaps On"), QT_TR_NOOP("ESnaps Off"));
  // The document's input point manager picks up the changed snaps.
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  // The event queue takes ownership of a posted event, so it must come from new; it is handled
  // later, from the event loop.
  if (QWidget* window = frame ? frame->GetVyWidget() : nullptr)
    QCoreApplication::postEvent(window,
                                new CVyCustomEvent(VyCustomEvents::TrackersChanged, ACTIVE_DOCUMENT()));
}

void CVyStatusBarImpl::On3DENTSNAPButton(bool on)
{
  CVyHostAppServices* host = VyMainWindow::HostServices();
  if (!host)
    return;
  // Bit 1 works the other way round here: set means off, so on clears it. On turns 7 into 6, and
  // off turns 6 into 7.
  const short value = host->get3DOSMODE();
  host->set3DOSMODE(static_cast<short>(on ? (value & ~0x1) : (value | 0x1)));
  confirm("3DESNAP", on, QT_TR_NOOP("3DESnaps On"), QT_TR_NOOP("3DESnaps Off"));
}

void CVyStatusBarImpl::OnENTTRACKButton(bool on)
{
  CVyHostAppServices* host = VyMainWindow::HostServices();
  if (!host)
    return;
  const short value = host->getDYNASNAP();
  host->setDYNASNAP(static_cast<short>(on ? (value | kTrackBit) : (value & ~kTrackBit)));
  confirm("ETRACK", on, QT_TR_NOOP("ETrack On"), QT_TR_NOOP("ETrack Off"));
}

void CVyStatusBarImpl::OnDYNButton(bool on)
{
  CVyHostAppServices* host = VyMainWindow::HostServices();
  if (!host)
    return;
  // The default of 3 applies when QInput is switched on from 0; the F12 key sets 1 itself in that
  // case and does not come here.
  host->setDYNMODE(SignRule(host->getDYNMODE(), on, 3));
  confirm("QINPUT", on, QT_TR_NOOP("QInput On"), QT_TR_NOOP("QInput Off"));
}

void CVyStatusBarImpl::OnCYCSELButton(bool on)
{
  CVyHostAppServices* host = VyMainWindow::HostServices();
  if (!host)
    return;
  host->setSELECTIONCYCLING(SignRule(host->getSELECTIONCYCLING(), on, 2));
  confirm("CYCLINGSELECTION", on, QT_TR_NOOP("Cycling Selection On"), QT_TR_NOOP("Cycling Selection Off"));
}

void CVyStatusBarImpl::OnDYNCCSButton(bool on)
{
  CVyHostAppServices* host = VyMainWindow::HostServices();
  if (!host)
    return;
  host->setUCSDETECT(on ? 1 : 0);
  confirm("Dynamic CCS", on, QT_TR_NOOP("Dynamic CCS On"), QT_TR_NOOP("Dynamic CCS Off"));
  OnDYNCCSChanged(on);
}

void CVyStatusBarImpl::OnLWTButton(bool on)
{
  if (CVyDatabase* database = ActiveDatabase())
    database->setLWDISPLAY(on);
}

// The pressed state is ignored, since OnMODELChanged keeps the button down in either space. The
// command follows from the drawing: in model layout TILEMODE gets 0, and in a sheet CVPORT tells
// whether to leave a viewport or enter one. The button's text is not touched here.
void CVyStatusBarImpl::OnMODELButton(bool)
{
  CVyDatabase* database = ActiveDatabase();
  CVySystemServices* hub = GetVySystemServices();
  if (!database || !hub)
    return;
  CVySystemServices::CVyExpressionParserData data;
  if (database->IsModelLayoutActive())
    hub->SendStringToExecute(&data, -5002, -5002, 5005, L"._TILEMODE", 5010, 0, 5000);
  // A sheet with work inside a viewport goes to the sheet's space, else into its viewport.
  else if (database->getCVPORT() != 1)
    hub->SendStringToExecute(&data, -5002, -5002, 5005, L"._SHEETMODE", 5000);
  else
    hub->SendStringToExecute(&data, -5002, -5002, 5005, L"._MODELMODE", 5000);
}

// One slot serves the toggles, the coordinates and the Model and Sheet buttons, so sender() tells
// which one was clicked; without a sender nothing happens.
void CVyStatusBarImpl::DisplayContextMenu(const QPoint&)
{
  auto* source = qobject_cast<QWidget*>(sender());
  if (!source)
    return;
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  auto* menu = new QMenu(frame ? frame->GetVyWidget() : this);
  // A menu hides before the chosen action is triggered, so it may not be deleted at once;
  // deleteLater waits for the event loop, when OnAction has had its turn.
  connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
  // The widget's address travels in the action's data as a number, because in OnAction sender() is
  // the action and not the widget.
  const QVariant data = QVariant::fromValue<qulonglong>(reinterpret_cast<quintptr>(source));
  auto add = [&](const QString& text, bool enabled) {
    QAction* action = menu->addAction(text);
    action->setData(data);
    action->setToolTip(text);
    action->setEnabled(enabled);
    connect(action, &QAction::triggered, this, &CVyStatusBarImpl::OnAction);
  };
  if (source == m_coordinates) {
    OdDbHostAppServices* host = hub ? hub->GetHostAppServices() : nullptr;
    const int coords = host ? host->getCOORDS() : 0;
    add(tr("Absolute"), coords != 1);
    add(tr("Off"), coords != 0);
  } else if (source == m_modelButton || source == m_sheetButton) {
    add(tr("Display Sheet and Model Tabs"), true);
  } else if (auto* button = qobject_cast<QToolButton*>(source)) {
    // Of On and Off, just the item that changes the state is enabled, which is what lets OnAction
    // answer both with a plain toggle().
    const bool checked = button->isChecked();
    add(tr("On"), !checked);
    add(tr("Off"), checked);
    menu->addSeparator();
    add(tr("Settings..."), button->objectName() != QLatin1String("ORTHO"));
  } else {
    menu->deleteLater();
    return;
  }
  menu->popup(QCursor::pos());
}

void CVyStatusBarImpl::OnAction()
{
  auto* action = qobject_cast<QAction*>(sender());
  if (!action)
    return;
  auto* source = reinterpret_cast<QWidget*>(static_cast<quintptr>(action->data().toULongLong()));
  if (!source)
    return;
  // Items are recognized by their translated text, so these strings must match those
  // DisplayContextMenu put in the menu.
  const QString text = action->text();
  if (source == m_coordinates) {
    CVySystemServices* hub = GetVySystemServices();
    if (OdDbHostAppServices* host = hub ? hub->GetHostAppServices() : nullptr)
      host->setCOORDS(static_cast<OdInt16>(text == tr("Absolute") ? 1 : 0));
    return;
  }
  if (source == m_modelButton || source == m_sheetButton) {
    showLayoutTabs();
    return;
  }
  auto* button = qobject_cast<QToolButton*>(source);
  if (!button)
    return;
  if (text == tr("Settings...")) {
    static const struct
    {
      const char* name;
      const wchar_t* macro;
    } macros[] = {{"SNAP", L"^P'_+DRAFTINGOPTIONS 0 "},
                  {"GRID", L"^P'_+DRAFTINGOPTIONS 1 "},
                  {"POLAR", L"^P'_+DRAFTINGOPTIONS 2 "},
                  {"ESNAP", L"^P'_+DRAFTINGOPTIONS 3 "},
                  {"ETRACK", L"^P'_+DRAFTINGOPTIONS 4 "},
                  {"QINPUT", L"^P'_+DRAFTINGOPTIONS 5 "},
                  {"CYCLINGSELECTION", L"^P'_+DRAFTINGOPTIONS 6 "},
                  {"LWT", L"^P'_LINEWEIGHT "}};
    for (const auto& entry : macros)
      if (button->objectName() == QLatin1String(entry.name))
        runMacro(entry.macro);
    return;
  }
  // toggle() fires toggled, so the same slot runs as after a click on the button.
  button->toggle();
}

// Brings toggles, layout buttons, annotation group and message up to date in one go. A document
// that is not the active one is ignored, because the bar shows the active drawing's state. Once
// the GUI is found to be off, m_guiOff is latched and later calls stop at the first test.
void CVyStatusBarImpl::UpdateButtons(CVyDocument* document)
{
  if (m_guiOff)
    return;
  if (!CVyTestUtils::IsGUIEnabled()) {
    m_guiOff = true;
    return;
  }
  if (!document || document != ACTIVE_DOCUMENT())
    return;
  if (CVyDatabase* database = document->GetVyDatabase()) {
    OnMODELChanged(inSheetSpace(database));
    OnORTHOChanged(database->getORTHOMODE());
    // With ortho on, polar's button is released; this changes the button alone, and the bit in
    // DYNASNAP stays.
    if (database->getORTHOMODE())
      OnPOLARChanged(false);
    OnGRIDChanged(database->getGRIDMODE());
    OnSNAPChanged(database->getSNAPMODE());
    OnLWTChanged(database->getLWDISPLAY());
    if (CVyHostAppServices* host = VyMainWindow::HostServices()) {
      OnDYNChanged(host->getDYNMODE() > 0);
      OnSELCYCChanged(host->getSELECTIONCYCLING() > 0);
      OnDYNCCSChanged(host->getUCSDETECT() > 0);
    }
  }
  UpdateLayoutsButtons();
  m_annotationMenu->hide();
  // Scales do not apply to the insides of an annotative block open in the block editor.
  CVyCustBlockUtils* blocks = CVyCustBlockUtils::Get();
  m_annotationGroup->setEnabled(
    !blocks || !blocks->IsBEDITActive(document) ||
    !CVyObjectAnnotationContext::IsAnnotative(blocks->GetCurrentBlockId(document)));
  // Without a database or a name no toggle is matched, so this call refreshes the scale and the
  // message alone.
  sysVarChanged(nullptr, OdString());
}

void CVyStatusBarImpl::SetVisible(bool visible)
{
  if (m_guiOff)
    return;
  if (!visible) {
    m_group1->hide();
    m_group2->hide();
  }
  for (const char* name : {"SNAP", "GRID", "ORTHO", "POLAR", "ESNAP", "3DESNAP", "ETRACK", "QINPUT",
                           "CYCLINGSELECTION", "LWT", "MODEL"})
    if (auto* button = findChild<QToolButton*>(QString::fromLatin1(name)))
      button->setVisible(visible);
  m_coordinates->setVisible(visible);
  m_message->clear();
  if (visible) {
    m_group1->show();
    m_group2->show();
  }
  DisplayApplicationName();
}

void CVyStatusBarImpl::DisplayApplicationName()
{
  CVySystemServices* hub = GetVySystemServices();
  int year = 0, release = 0, service = 0, build = 0;
  if (!hub || !hub->GetVersion(&year, &release, &service, &build))
    return;
  QString name = QApplication::applicationName();
  // Release 0 with a build up to 999 counts as a beta: for year 24, a name ending in 2024 loses
  // that ending and gets BETA 2024 in its place. A name without the year stays unchanged.
  if (release == 0 && build <= 999) {
    const QString y = QStringLiteral("20%1").arg(year, 2, 10, QLatin1Char('0'));
    if (name.endsWith(y))
      name = name.left(name.size() - y.size()) + QStringLiteral(" BETA %1").arg(y);
  }
  if (!name.isEmpty())
    m_message->setText(name);
}

// Gives the pixels left for the message from the main window's width, the progress bar and the
// size hints of the visible children. Zero or a negative result is possible, and showMessage then
// sets the text uncut.
int CVyStatusBarImpl::messageRoom() const
{
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  QWidget* window = frame ? frame->GetVyWidget() : nullptr;
  if (!window)
    return 0;
  int room = window->width() - m_progress->width();
  for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (child->isVisible() && child != m_message)
      room -= child->sizeHint().width();
  return room;
}

void CVyStatusBarImpl::showMessage(const QString& text)
{
  const int room = messageRoom();
  // The room is in pixels, so the text is measured in pixels too.
  m_message->setText(room > 0 ? QFontMetrics(m_message->font()).elidedText(text, Qt::ElideRight, room)
                              : text);
}

CVyString CVyStatusBarImpl::GetText(bool message) const
{
  return CVyString((message ? m_message : m_coordinates)->text());
}

// Coordinates and message take separate paths. For the message the first that applies is shown:
// the text given, the application name when no drawing is open, the evaluated status text, the
// block or reference being edited, and last the application name again. An empty text is therefore
// a request for the resting message, not for a blank label.
void CVyStatusBarImpl::SetText(const CVyString& value, bool message)
{
  if (m_guiOff)
    return;
  const QString text = value.toQString();
  if (!message) {
    QLabel measure(text);
    const int wanted = measure.sizeHint().width();
    if (m_coordinates->minimumWidth() < wanted)
      m_coordinates->setMinimumWidth(wanted);
    m_coordinates->setText(text);
    return;
  }
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* documents = hub ? hub->GetVyDocumentManager() : nullptr;
  if (!text.isEmpty()) {
    showMessage(text);
    return;
  }
  if (!documents || documents->GetDocumentCount() == 0 || !ActiveDatabase()) {
    DisplayApplicationName();
    return;
  }
  if (!m_statusText.isEmpty()) {
    showMessage(m_statusText.toQString());
    return;
  }
  CVyHostAppServices* host = VyMainWindow::HostServices();
  const QString bedit = host ? CVyString(host->getBEDITNAME()).toQString() : QString();
  const QString refedit = host ? CVyString(host->getREFEDITNAME()).toQString() : QString();
  // A reference edit wins over a block edit when both names are set, and its text carries no name.
  if (refedit.isEmpty() && bedit.isEmpty())
    DisplayApplicationName();
  else if (refedit.isEmpty())
    m_message->setText(tr("Editing Block: %1").arg(bedit));
  else
    m_message->setText(tr("Editing Reference In-Place"));
}

void CVyStatusBarImpl::RefreshCoords(const OdGePoint3d& point, bool relative, const OdGePoint3d* base)
{
  if (m_guiOff)
    return;
  CVyDatabase* database = ActiveDatabase();
  if (!database)
    return;
  // The drawing's own formatter when it keeps one, else one made for it as the prompts do.
  CVyUnitsFormatter local(database);
  CVyUnitsFormatter* formatter = database->GetUnitsFormatter();
  if (!formatter)
    formatter = &local;
  CVySystemServices* hub = GetVySystemServices();
  OdDbHostAppServices* host = hub ? hub->GetHostAppServices() : nullptr;
  const int coords = host ? host->getCOORDS() : 1;
  // Relative display takes three things together: COORDS at 2, a base point and the caller's wish.
  // With base (2, 3, 0) the point (5, 7, 0) is then shown as (3, 4, 0); otherwise the point itself
  // is shown.
  const bool shownRelative = base && coords == 2 && relative;
  const OdGePoint3d value =
    shownRelative ? OdGePoint3d(point.x - base->x, point.y - base->y, point.z - base->z) : point;
  SetText(formatter->PointToString(value, shownRelative, -1, -1, L','), false);
}

QWidget* CVyStatusBarImpl::GetSubControl(SubElementId id) const
{
  return id == kCoordinates ? m_coordinates : nullptr;
}

// A null db stands for the active drawing, while a change in another drawing is ignored. The
// toggles react to their own names, but the scale and the MODEMACRO message are worked out again
// whatever the name, since either may depend on variables not listed here.
void CVyStatusBarImpl::sysVarChanged(OdDbDatabase* db, const OdString& name)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  if (m_guiOff || !document)
    return;
  if (db && static_cast<OdDbDatabase*>(database) != db)
    return;
  const CVyString variable(name);
  if (database) {
    if (variable == L"SNAPMODE")
      OnSNAPChanged(database->getSNAPMODE());
    else if (variable == L"GRIDMODE")
      OnGRIDChanged(database->getGRIDMODE());
    else if (variable == L"LWDISPLAY")
      OnLWTChanged(database->getLWDISPLAY());
    else if (variable == L"TILEMODE" || variable == L"CVPORT")
      OnMODELChanged(inSheetSpace(database));
  }
  onUpdateScaleValue(getUpdatedScaleValue().toQString());
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* documents = hub ? hub->GetVyDocumentManager() : nullptr;
  CVyHostAppServices* host = VyMainWindow::HostServices();
  if (!documents || documents->GetDocumentCount() == 0 || !host)
    return;
  const CVyString macro(host->getMODEMACRO());
  if (macro.isEmpty()) {
    m_statusText = CVyString();
  } else {
    // The macro is evaluated as DIESEL again on each pass; an empty result falls back to the
    // macro's own text, so a macro that yields nothing is shown as written.
    CVyDIESELParser parser(document, true);
    const CVyString evaluated = parser.ParseString(macro);
    m_statusText = evaluated.isEmpty() ? macro : evaluated;
  }
  SetText(m_statusText, true);
}

// Asks again whether a GUI is there, so m_guiOff can be cleared here after UpdateButtons set it.
// The progress bar takes the place of the coordinates until StopProgressor swaps them back. Calls
// from a thread other than the bar's are dropped, as Qt widgets may be touched from the GUI thread
// alone.
void CVyStatusBarImpl::StartProgressor(const CVyString& text)
{
  if (!onOwnThread(this))
    return;
  m_guiOff = !CVyTestUtils::IsGUIEnabled();
  if (m_guiOff)
    return;
  const bool blocked = blockSignals(true);
  underSceneLock([&] {
    m_coordinates->hide();
    m_progress->reset();
    m_progress->show();
  });
  blockSignals(blocked);
  SetText(text, true);
}

void CVyStatusBarImpl::StopProgressor()
{
  if (!onOwnThread(this) || m_guiOff)
    return;
  const bool blocked = blockSignals(true);
  underSceneLock([&] {
    m_progress->hide();
    m_coordinates->show();
    // A single blank is not empty, so SetText shows it as the message instead of falling back to
    // the application name.
    SetText(CVyString(L" "), true);
  });
  blockSignals(blocked);
  SetText(CVyString(L" "), false);
}

void CVyStatusBarImpl::MeterProgress(double percent)
{
  if (!onOwnThread(this) || m_guiOff)
    return;
  // Converting an infinity or NaN to int is undefined, so such values are dropped; others lose
  // their fraction, 99.9 becoming 99.
  if (!std::isfinite(percent))
    return;
  underSceneLock([&] { m_progress->setValue(static_cast<int>(std::trunc(percent))); });
}

namespace
{
// custom is the viewport's own scale, while name and factor belong to the annotation scale
// attached to it. The two can differ, which getUpdatedScaleValue checks.
struct ViewportScale
{
  double custom = 0.0;
  QString name;
  double factor = 1.0;
};

// The custom scale of a viewport with the name and factor of its annotation scale; false for
// anything else, or a viewport without an annotation scale.
bool scaleOfViewport(const OdDbObjectId& id, ViewportScale& out)
{
  OdDbViewportPtr viewport = OdDbViewport::cast(id.openObject());
  if (viewport.isNull())
    return false;
  // The id may open as either of two scale classes, so the second is tried when the first cast
  // fails. By then out.custom is already set, so callers must not use out when false comes back.
  OdDbAnnotationScalePtr scale = OdDbAnnotationScale::cast(viewport->annotationScaleId().openObject());
  out.custom = viewport->customScale();
  if (scale.isNull()) {
    OdDbScalePtr listed = OdDbScale::cast(viewport->annotationScaleId().openObject());
    if (listed.isNull())
      return false;
    out.name = CVyString(listed->scaleName()).toQString();
    out.factor = listed->scale();
    return true;
  }
  out.name = CVyString(scale->getName()).toQString();
  out.factor = scale->getScale();
  return true;
}
} // namespace

// Finds the text for the scale label. In model layout it is CANNOSCALE. In a sheet it is the scale
// of the active viewport or, in the sheet's own space, of the selected viewports, with CANNOSCALE
// when none gives a scale. Selected objects other than viewports are passed over.
CVyString CVyStatusBarImpl::getUpdatedScaleValue() const
{
  CVyDatabase* database = ActiveDatabase();
  if (!database)
    return CVyString();
  const CVyString current(database->getCANNOSCALE());
  if (database->IsModelLayoutActive())
    return current;
  ViewportScale found;
  if (database->getCVPORT() != 1) {
    if (!scaleOfViewport(database->activeViewportId(), found))
      return current;
  } else {
    CVyDocument* document = ACTIVE_DOCUMENT();
    auto* selection = dynamic_cast<CVySelectionSetImplPrivate*>(document->GetVyMainSelectionSet());
    if (!selection || selection->Length() == 0)
      return current;
    bool any = false;
    for (const OdDbObjectId& id : selection->GetIds()) {
      ViewportScale next;
      if (!scaleOfViewport(id, next))
        continue;
      // The first viewport sets the measure for the others; one that differs by more than 1e-6
      // settles the answer and ends the search.
      if (!any) {
        found = next;
        any = true;
      } else if (std::fabs(next.custom - found.custom) > 1e-6) {
        return CVyString(tr("*VARIES*"));
      }
    }
    if (!any)
      return current;
  }
  const CVyObjectAnnotationContext context(database->activeViewportId(), OdDbObjectId());
  // Looks for a named scale with the viewport's custom value. At custom 0.02 and an annotation
  // factor of 0.02 the annotation scale's own name is returned; were the factor 0.01, the list's
  // name for 0.02 would be. Without a match the number itself is shown with LUPREC decimals: 0.03
  // gives 0.0300 at 4.
  for (const QString& name : context.GetScales(CVyObjectAnnotationContext::kAllScales)) {
    if (std::fabs(CVyObjectAnnotationContext::GetScaleValue(database, name) - found.custom) <= 1e-6)
      return CVyString(std::fabs(found.factor - found.custom) <= 1e-6 ? found.name : name);
  }
  return CVyString(QString::number(found.custom, 'f', database->getLUPREC()));
}

// Shows the scale in brackets and the uncut text in the tooltip. A long name is elided before the
// closing bracket is added, so the bracket is not lost. Width and elided text are kept between
// calls and worked out again when the text changes.
void CVyStatusBarImpl::onUpdateScaleValue(const QString& text)
{
  if (!onOwnThread(this))
    return;
  const QFontMetrics metrics(m_scaleLabel->font());
  auto widthOf = [&](const QString& value) {
    const QRect box = metrics.boundingRect(value);
    return box.right() - box.left() + 1;
  };
  static const int varies = widthOf(QStringLiteral("*VARIES*"));
  static const int widest = widthOf(QStringLiteral("1000000000000"));
  static const int closing = widthOf(QStringLiteral("0)"));
  if (text != m_lastScale) {
    m_lastScale = text;
    m_lastScaleWidth = widthOf(text);
  }
  const bool isVaries = text == tr("*VARIES*");
  const int limit = isVaries ? varies : widest;
  // Up to the limit, the label is as wide as the text plus some room for the brackets; beyond it
  // the limit holds, and a long scale name may be elided.
  m_scaleLabel->setMinimumWidth(m_lastScaleWidth > limit ? limit : m_lastScaleWidth + closing);
  const QString full = QStringLiteral("(") + text + QStringLiteral(")");
  QString shown = full;
  if (!isVaries) {
    const QString opened = QStringLiteral("(") + text;
    if (opened != m_lastOpened) {
      m_lastOpened = opened;
      m_lastElided = metrics.elidedText(opened, Qt::ElideRight, qMax(m_scaleLabel->width(), limit));
    }
    shown = m_lastElided + QStringLiteral(")");
  }
  // Plain text in a rich-text label: a scale name is never markup.
  const QString escaped = shown.toHtmlEscaped();
  if (m_scaleLabel->text() != escaped)
    m_scaleLabel->setText(escaped);
  if (m_scaleLabel->toolTip() != full)
    m_scaleLabel->setToolTip(full);
}

// The MODEL toggle and the Model and Sheet pair exclude each other: one is shown when the other is
// hidden. Nothing is done when both already stand as asked. The pair is not refreshed while
// hidden, so it is brought up to date on showing.
void CVyStatusBarImpl::ShowLayoutButtons(bool show)
{
  QWidget* model = findChild<QToolButton*>(QStringLiteral("MODEL"));
  if (model && model->isVisible() != show && m_layoutButtons->isVisible() == show)
    return;
  if (model)
    model->setVisible(!show);
  m_layoutButtons->setVisible(show);
  if (show)
    UpdateLayoutsButtons();
}

// Hidden buttons are skipped, which also leaves m_modelLayoutId as it was; the handle stored there
// is what OnMODELLAYOUTButton needs to activate the model layout.
void CVyStatusBarImpl::UpdateLayoutsButtons()
{
  CVyDatabase* database = ActiveDatabase();
  if (!database || !m_modelButton->isVisible() || !m_sheetButton->isVisible())
    return;
  const bool model = database->IsModelLayoutActive();
  {
    // Without the blockers, setting Model would fire toggled and OnMODELLAYOUTButton would send an
    // activation, though this merely shows the layout already active.
    const QSignalBlocker blockModel(m_modelButton);
    const QSignalBlocker blockSheet(m_sheetButton);
    m_modelButton->setChecked(model);
    m_sheetButton->setChecked(!model);
  }
  if (model)
    m_sheetButton->setText(QStringLiteral(" ") + tr("Sheet"));
  m_modelButton->setToolTip(tr("Model"));
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(database->getModelSpaceId().openObject());
  if (!space.isNull())
    m_modelLayoutId =
      QVariant::fromValue<qulonglong>(static_cast<OdUInt64>(space->getLayoutId().getHandle().value()));
}

void CVyStatusBarImpl::popupSheetMenu()
{
  CreateLayoutsPopupMenu(m_sheetButton);
  if (!m_sheetMenu)
    return;
  // The menu opens upwards: adjustSize first gives it its height for the new items, and its top
  // goes that height plus one pixel above the button. For a button at y 900 and a menu 120 high
  // that is 779.
  m_sheetMenu->adjustSize();
  const QPoint corner = m_sheetButton->mapToGlobal(QPoint(0, 0));
  m_sheetMenu->popup(QPoint(corner.x(), corner.y() - m_sheetMenu->height() - 1));
}

// Fills the menu with the drawing's sheets, leaving the model layout out. The menu object is made
// once and reused, so the connection to OnSheetMenuHide is made once too; clear() drops the old
// items before new ones come.
void CVyStatusBarImpl::CreateLayoutsPopupMenu(QWidget* parent)
{
  CVyDatabase* database = ActiveDatabase();
  if (!database)
    return;
  if (!m_sheetMenu) {
    m_sheetMenu = new QMenu(parent);
    m_sheetMenu->setLayoutDirection(Qt::LeftToRight);
    connect(m_sheetMenu, &QMenu::aboutToHide, this, &CVyStatusBarImpl::OnSheetMenuHide);
  } else {
    m_sheetMenu->clear();
  }
  OdDbDictionaryPtr layouts = OdDbDictionary::cast(database->getLayoutDictionaryId(true).openObject());
  if (layouts.isNull())
    return;
  // In the order of the names, as the drawing's dictionary sorts them.
  std::vector<std::pair<QString, OdDbLayoutPtr>> sheets;
  for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
    OdDbLayoutPtr layout = OdDbLayout::cast(it->objectId().openObject());
    if (layout.isNull() || layout->getBlockTableRecordId() == database->getModelSpaceId())
      continue;
    sheets.emplace_back(CVyString(layout->getLayoutName()).toQString(), layout);
  }
  std::sort(sheets.begin(), sheets.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [name, layout] : sheets) {
    QAction* action = m_sheetMenu->addAction(name);
    // The handle is stored rather than a pointer, and OnSetCurrentLayout opens the layout from it
    // afresh when the item is chosen.
    action->setData(
      QVariant::fromValue<qulonglong>(static_cast<OdUInt64>(layout->objectId().getHandle().value())));
    connect(action, &QAction::triggered, this, &CVyStatusBarImpl::OnSetCurrentLayout);
    if (layout->getBlockTableRecordId() == database->getActiveLayoutBTRId() &&
        !database->IsModelLayoutActive()) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    if (layout->getBlockTableRecordId() == database->getPaperSpaceId())
      m_sheetMenu->menuAction()->setData(action->data());
  }
}

void CVyStatusBarImpl::OnSetCurrentLayout()
{
  auto* action = qobject_cast<QAction*>(sender());
  CVyDatabase* database = ActiveDatabase();
  if (!action || !database)
    return;
  // A handle has meaning within one drawing, so the active database must still be the one the menu
  // was filled from. A handle that opens no layout gives an empty name, and then neither tooltip
  // nor layout changes.
  const OdDbObjectId id =
    database->getOdDbObjectId(OdDbHandle(static_cast<OdUInt64>(action->data().toULongLong())));
  const QString name = layoutName(id);
  if (name.isEmpty())
    return;
  m_sheetButton->setToolTip(name);
  sendActivation(name);
}

// Runs on toggled in both directions, so a click on Model while it is pressed activates the model
// layout again. The layout's handle comes from UpdateLayoutsButtons, and without a valid one
// nothing is sent.
void CVyStatusBarImpl::OnMODELLAYOUTButton(bool)
{
  CVyDatabase* database = ActiveDatabase();
  if (sender() != m_modelButton || !database || !m_modelLayoutId.isValid())
    return;
  sendActivation(
    layoutName(database->getOdDbObjectId(OdDbHandle(static_cast<OdUInt64>(m_modelLayoutId.toULongLong())))));
}

// The click that opened the menu also toggled the Sheet button, so on closing its state is set
// back to what the drawing says, whether or not a sheet was picked.
void CVyStatusBarImpl::OnSheetMenuHide()
{
  CVyDatabase* database = ActiveDatabase();
  if (!database)
    return;
  const QSignalBlocker block(m_sheetButton);
  m_sheetButton->setChecked(!database->IsModelLayoutActive());
}
