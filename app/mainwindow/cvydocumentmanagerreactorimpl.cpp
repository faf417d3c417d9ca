#include "mainwindow/cvydocumentmanagerreactorimpl.h"

#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvytestutils.h"
#include "mainwindow/cvydocumentwindowimpl.h"

namespace
{
CVyDocumentWindowImpl* windowOf(CVyDocument* document)
{
  return document ? qobject_cast<CVyDocumentWindowImpl*>(document->GetVyDocumentWindow()) : nullptr;
}
} // namespace

void CVyDocumentManagerReactorImpl::DocumentCreated(CVyDocument* document)
{
  CVyDocumentWindowImpl* window = windowOf(document);
  if (!window)
    return;
  window->ArrangeWindows();
  if (QWidget* area = window->GetOverallWindow()) {
    area->setEnabled(true);
    area->setCursor(Qt::BlankCursor);
    area->update();
  }
}

void CVyDocumentManagerReactorImpl::DocumentToBeDeactivated(CVyDocument* document)
{
  CVyDocumentWindowImpl* window = windowOf(document);
  if (window && window->parentWidget())
    window->parentWidget()->setEnabled(false);
}

void CVyDocumentManagerReactorImpl::DocumentActivated(CVyDocument*)
{
  CVyDocument* active = ACTIVE_DOCUMENT();
  CVyDocumentWindowImpl* window = windowOf(active);
  if (!window)
    return;
  QWidget* frame = window->parentWidget();
  if (frame)
    frame->setEnabled(true);
  if (!active->GetVyDatabase())
    return;
  if (QWidget* area = window->GetOverallWindow()) {
    area->setEnabled(true);
    if (CVyTestUtils::IsGUIEnabled())
      area->setFocus(Qt::OtherFocusReason);
    area->setCursor(Qt::ArrowCursor);
    area->setCursor(Qt::BlankCursor);
    area->update();
  }
}
