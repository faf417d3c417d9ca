/*
 * Gives the main window its function keys: CreateMissing adds a shortcut for those of F1 to F12
 * that have none yet, and OnPredefinedShortcut runs when one is pressed. The handler passes some
 * gates first: F1 sends the help command even without a drawing, an open note editor swallows the
 * key, and a table being edited may take it for itself. What remains switches a host or drawing
 * variable, for the drafting toggles through the status bar when there is one and directly
 * otherwise, and then the buttons are refreshed.
 */
#include "mainwindow/cvypredefinedshortcut.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QStatusBar>

#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyhostappservices.h"
#include "cvymainframe.h"
#include "cvynoteeditorsettings.h"
#include "cvysystemservices.h"
#include "cvytableeditor.h"
#include "mainwindow/cvystatusbarimpl.h"

namespace
{
// OSMODE's bit for snaps that are chosen but suspended.
constexpr OdInt16 kSnapsSuspended = 16384;

// The main window's status bar, whose operations the drafting keys share.
CVyStatusBarImpl* statusBar(CVySystemServices* hub)
{
  // A window without a status bar of this type gives null, and the key handler then writes the
  // variable itself.
  CVyMainFrame* frame = hub->GetMainFrame();
  auto* window = frame ? qobject_cast<QMainWindow*>(frame->GetVyWidget()) : nullptr;
  return window ? qobject_cast<CVyStatusBarImpl*>(window->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
                : nullptr;
}
} // namespace

CVyPredefinedShortcut::CVyPredefinedShortcut(_KeySequence key, QWidget* parent, const char* member,
                                             const char* ambiguousMember, Qt::ShortcutContext context)
  : QShortcut(QKeySequence(key), parent, member, ambiguousMember, context), m_key(key)
{
  // The portable key text, such as F3, is the name CreateMissing looks for, so it must stay in
  // step with the name built there.
  setObjectName(QKeySequence(key).toString(QKeySequence::PortableText));
  connect(this, &QShortcut::activated, this, &CVyPredefinedShortcut::OnPredefinedShortcut);
}

// A second call adds nothing, since the shortcuts made by the first are found by name. The window
// becomes their parent and deletes them with itself.
void CVyPredefinedShortcut::CreateMissing(QWidget* window)
{
  if (!window)
    return;
  for (int key = Qt::Key_F1; key <= Qt::Key_F12; ++key) {
    const QString name = QKeySequence(key).toString(QKeySequence::PortableText);
    if (!window->findChild<QShortcut*>(name))
      new CVyPredefinedShortcut(static_cast<Qt::Key>(key), window);
  }
}

void CVyPredefinedShortcut::OnPredefinedShortcut()
{
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return;
  if (m_key == Qt::Key_F1) {
    CVySystemServices::CVyExpressionParserData data;
    data.suppressCommandOutput = true;
    data.suppressCommandNames = true;
    data.disableHistory = true;
    hub->SendStringToExecute(&data, 1000, L"'_HELP", 5000);
    return;
  }
  CVyDocument* document = ACTIVE_DOCUMENT();
  // Without a drawing only help works.
  if (!document)
    return;
  if (NOTE_EDITOR_COMMAND_SETTINGS_CLS::GetEditorTrackerObject(document))
    return;
  // The table editor may decline the key by returning false, and the key then does its ordinary
  // work.
  if (CVyTableEditor::IsInTableEdit(document) && CVyTableEditor::ProcessShortcuts(key()))
    return;
  CVyDatabase* database = document->GetVyDatabase();
  if (!database)
    return;
  OdDbHostAppServices* odHost = hub->GetHostAppServices();
  // Null when the host is of another class: F4 and F10 to F12 then change nothing, while F3 and F6
  // go through the base pointer.
  auto* host = dynamic_cast<CVyHostAppServices*>(odHost);
  switch (m_key) {
  case Qt::Key_F2:
    if (CVyMainFrame* frame = hub->GetMainFrame())
      frame->ShowTextWindow(!frame->IsTextWindowVisible());
    break;
  case Qt::Key_F3:
    if (!odHost)
      return;
    if (odHost->getOSMODE() == 0) {
      // No snap chosen yet: the drafting options open on their first page instead. The text is
      // a menu macro: its ^P and the blank that answers the page are the macro parser's.
      CVySystemServices::CVyExpressionParserData data;
      data.ignoreMacroSymbols = false;
      hub->SendStringToExecute(&data, 1000, L"^P'_+DRAFTINGOPTIONS 0", 5000);
      return;
    }
    // The status bar wants the state to reach, not a flip: 16387 has the suspend bit, so the bar
    // is asked for true and clears the bit, leaving 3. Without a bar the exclusive-or does the
    // same.
    if (CVyStatusBarImpl* bar = statusBar(hub))
      bar->OnENTSNAPButton((odHost->getOSMODE() & kSnapsSuspended) != 0);
    else
      odHost->setOSMODE(static_cast<OdInt16>(odHost->getOSMODE() ^ kSnapsSuspended));
    break;
  case Qt::Key_F4:
    // Values other than 0 and 1 are left as they are.
    if (host && (host->getTABMODE() == 0 || host->getTABMODE() == 1))
      host->setTABMODE(host->getTABMODE() == 0 ? 1 : 0);
    break;
  case Qt::Key_F5: {
    const short plane = database->getSNAPISOPAIR();
    if (plane < 0 || plane > 2) {
      database->setSNAPISOPAIR(plane);
      break;
    }
    // 0, 1 and 2 go round: from 2 the next is (2 + 1) % 3 = 0, which is also the index of the Top
    // text below.
    const short next = static_cast<short>((plane + 1) % 3);
    database->setSNAPISOPAIR(next);
    static const char* const planes[] = {QT_TRANSLATE_NOOP("CVyPredefinedShortcut", "IsometricPlane Top"),
                                         QT_TRANSLATE_NOOP("CVyPredefinedShortcut", "IsometricPlane Right"),
                                         QT_TRANSLATE_NOOP("CVyPredefinedShortcut", "IsometricPlane Left")};
    // The command line shows HTML, so the angle brackets are written as entities.
    hub->Write(CVyString(QStringLiteral(" &lt;") + tr(planes[next]) + QStringLiteral("&gt;\r")), document);
    break;
  }
  case Qt::Key_F6:
    // The kernel's resources choose UCS detection or the coordinate display; here: the display.
    if (odHost && odHost->getCOORDS() >= 0 && odHost->getCOORDS() <= 2)
      odHost->setCOORDS(static_cast<OdInt16>((odHost->getCOORDS() + 1) % 3));
    break;
  // The status bar's operations write their messages and keep its buttons in step.
  case Qt::Key_F7:
    if (CVyStatusBarImpl* bar = statusBar(hub))
      bar->OnGRIDButton(!database->getGRIDMODE());
    else
      database->setGRIDMODE(!database->getGRIDMODE());
    break;
  case Qt::Key_F8:
    if (CVyStatusBarImpl* bar = statusBar(hub))
      bar->OnORTHOButton(!database->getORTHOMODE());
    else
      database->setORTHOMODE(!database->getORTHOMODE());
    break;
  case Qt::Key_F9:
    if (CVyStatusBarImpl* bar = statusBar(hub))
      bar->OnSNAPButton(!database->getSNAPMODE());
    else
      database->setSNAPMODE(!database->getSNAPMODE());
    break;
  case Qt::Key_F10:
    if (!host)
      break;
    // Polar is bit 8 of DYNASNAP and entity tracking, under F11, is bit 16; they switch apart, so
    // 24 becomes 16 here.
    if (CVyStatusBarImpl* bar = statusBar(hub))
      bar->OnPOLARButton((host->getDYNASNAP() & 8) == 0);
    else
      host->setDYNASNAP(static_cast<short>(host->getDYNASNAP() ^ 8));
    break;
  case Qt::Key_F11:
    if (!host)
      break;
    if (CVyStatusBarImpl* bar = statusBar(hub))
      bar->OnENTTRACKButton((host->getDYNASNAP() & 16) == 0);
    else
      host->setDYNASNAP(static_cast<short>(host->getDYNASNAP() ^ 16));
    break;
  case Qt::Key_F12:
    if (!host)
      break;
    // The sign carries on and off while the size keeps the chosen mode: 3 becomes -3 and back.
    // Zero has no sign to flip, so it starts at 1.
    if (host->getDYNMODE() == 0)
      host->setDYNMODE(1);
    else if (CVyStatusBarImpl* bar = statusBar(hub))
      bar->OnDYNButton(host->getDYNMODE() < 0);
    else
      host->setDYNMODE(static_cast<short>(-host->getDYNMODE()));
    break;
  default:
    break;
  }
  // The buttons show what the key switched.
  if (CVyStatusBarImpl* bar = statusBar(hub))
    bar->UpdateButtons(document);
}
