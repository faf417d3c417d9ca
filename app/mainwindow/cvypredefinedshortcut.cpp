#include "mainwindow/cvypredefinedshortcut.h"

#include <QKeySequence>

#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvynoteeditorsettings.h"
#include "cvysystemservices.h"
#include "cvytableeditor.h"

CVyPredefinedShortcut::CVyPredefinedShortcut(_KeySequence key, QWidget* parent, const char* member,
                                             const char* ambiguousMember, Qt::ShortcutContext context)
  : QShortcut(QKeySequence(key), parent, member, ambiguousMember, context), m_key(key)
{
  setObjectName(QKeySequence(key).toString(QKeySequence::PortableText));
  connect(this, &QShortcut::activated, this, &CVyPredefinedShortcut::OnPredefinedShortcut);
}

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
  if (CVyTableEditor::IsInTableEdit(document) && CVyTableEditor::ProcessShortcuts(key()))
    return;
  CVyDatabase* database = document->GetVyDatabase();
  if (!database)
    return;
  switch (m_key) {
  case Qt::Key_F7:
    database->setGRIDMODE(!database->getGRIDMODE());
    break;
  case Qt::Key_F8:
    database->setORTHOMODE(!database->getORTHOMODE());
    break;
  case Qt::Key_F9:
    database->setSNAPMODE(!database->getSNAPMODE());
    break;
  default:
    break;
  }
}
