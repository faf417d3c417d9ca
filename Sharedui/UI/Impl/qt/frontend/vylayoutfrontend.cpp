#include "UI/Impl/qt/frontend/vylayoutfrontend.h"

#include <QKeyEvent>
#include <QResizeEvent>

#include "UI/Impl/cvyuibaseviewimpl.h"
#include "sharedui/cvywidgetspinner.h"

namespace VyUIKit
{
namespace VyLayoutFrontend
{
bool OfferKeyPress(QWidget* frontend, CVyUIBaseViewImpl* impl, QKeyEvent* event)
{
  if (!impl)
    return false;
  QPointer<QWidget> alive(frontend);
  CVyUIObject* view = impl->GetPublic();
  std::weak_ptr<const void> life = view->lifeToken();
  impl->m_aboutToPassEventToParent.Emit();
  // A handler may have deleted the view (its frontend goes later).
  if (!alive || life.expired() || !impl->TakeEventAccepted())
    return false;
  event->accept();
  return true;
}

void DeliverResize(CVyUIBaseViewImpl* impl, QResizeEvent* event)
{
  if (impl)
    impl->DeliverResize(event->size().width(), event->size().height());
}
} // namespace VyLayoutFrontend

void CVyUISpinnerSlot::Start(QWidget* frontend)
{
  // A second busy start reuses the spinner instead of laying another over the first.
  if (!m_spinner)
    m_spinner = new CVyWidgetSpinner(frontend);
  m_spinner->StartSpinner();
}

void CVyUISpinnerSlot::Stop()
{
  if (!m_spinner)
    return;
  m_spinner->StopSpinner();
  delete m_spinner.data();
}
} // namespace VyUIKit
