#include "Dataextract/Commands/cvyqtcommanddataextraction.h"

#include <QCoreApplication>
#include <QWidget>

#include "Dataextract/Wizard/cvydlgdataextraction.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvydocument.h"
#include "cvymainframe.h"
#include "cvysystemservices.h"

namespace
{
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }

const char* const kNameComment = "Command Name: Needs to be unique and all uppercase.";
} // namespace

CVyQtCommandDataExtraction::CVyQtCommandDataExtraction()
{
  AddFlags(0x20000000);
  AddFlags(0x02000000);
}

const OdString CVyQtCommandDataExtraction::globalName() const { return OdString(L"_EXTRACTDATA"); }

const OdString CVyQtCommandDataExtraction::localName() const
{
  return od(QCoreApplication::translate("CVyQtCommandDataExtraction", "EXTRACTDATA", kNameComment));
}

int CVyQtCommandDataExtraction::runWizard(CVyDlgDataExtraction& wizard)
{
  for (;;) {
    const int result = wizard.exec();
    // 2 asks for entities of the drawing; no page asks for them yet, so the wizard just comes back.
    if (result == 0 || result == 1)
      return result;
  }
}

int CVyQtCommandDataExtraction::Execute(OdEdCommandContext* context)
{
  auto* vyContext = dynamic_cast<CVyCommandContext*>(context);
  CVyDocument* document = vyContext ? vyContext->GetVyDocument() : nullptr;
  if (!document || !document->GetVyUserIO())
    return -5001;
  CVySystemServices* hub = GetVySystemServices();
  // A script or unattended LISP never waits on the wizard.
  if (vyContext->IsScriptActive() || (vyContext->IsLISPActive() && vyContext->GetInitdia() == 0)) {
    if (hub)
      hub->WriteLine(CVyString(QCoreApplication::translate(
                       "CVyQtCommandDataExtraction", "The data extraction wizard does not run in a script.")),
                     document, false);
    return -5001;
  }

  CVyDlgDataExtraction wizard;
  if (auto* window = qobject_cast<QWidget*>(wizard.getHandle())) {
    CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
    window->setParent(frame ? frame->GetVyWidget() : nullptr,
                      Qt::WindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
  }
  return runWizard(wizard) == 1 ? 5100 : -5002;
}
