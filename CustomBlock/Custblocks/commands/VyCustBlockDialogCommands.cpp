// The block editor's commands that open its dialogs: CBVISIBILITY ("Visibility States") and
// CBCYCLEORDER ("Base Point Cycling"). Both belong to a block-editing session.
#include "VyCustBlockCommands.h"

#include "Custblocks/ui/VyDlgCycleOrder.h"
#include "Custblocks/ui/VyDlgVisibilityStates.h"

#include "EdCommandContext.h"
#include "EdUserIO.h"
#include "cvyaccessors.h"
#include "cvycustblockutils.h"
#include "cvymainframe.h"
#include "cvysystemservices.h"

#include <QCoreApplication>
#include <QDialog>

namespace
{
constexpr int kNormal = 5100;
constexpr int kError = -5001;
constexpr int kCancel = -5002;

// The open session's document; null outside one, after the command base's refusal (which ends
// the command normally, as every block-editor command does).
CVyDocument* sessionDocument(CVyCommandBBase& command)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  return command.SkipOutsideBlockEditor(document, CVyString(command.localName())) ? nullptr : document;
}

QWidget* mainWidget()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  return frame ? frame->GetVyWidget() : nullptr;
}

void say(OdEdCommandContext* context, const QString& text)
{
  if (context && context->userIO())
    context->userIO()->putString(OdString(text.toStdWString().c_str()));
}
} // namespace

int CVyQtCommandBVState::Execute(OdEdCommandContext* context)
{
  CVyDocument* document = sessionDocument(*this);
  if (!document)
    return kNormal;
  CVyDlgVisibilityStates dialog(document, mainWidget());
  if (!dialog.IsValid()) {
    say(context, QCoreApplication::translate("cust_block", "No visibility element found"));
    return kNormal;
  }
  return dialog.exec() == QDialog::Accepted ? kNormal : kCancel;
}

int CVyQtCommandBCycleOrder::Execute(OdEdCommandContext*)
{
  CVyDocument* document = sessionDocument(*this);
  if (!document)
    return kNormal;
  CVyDlgCycleOrder dialog(document, mainWidget());
  return dialog.exec() == QDialog::Accepted ? kNormal : kCancel;
}
