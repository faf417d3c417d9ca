#pragma once

#include <QPointer>

#include "sharedui/cvywidgetspinner.h"

class QKeyEvent;
class QResizeEvent;
class QWidget;

namespace VyUIKit
{
class CVyUIBaseViewImpl;

// What the three layout frontends share.
namespace VyLayoutFrontend
{
// Offers the key press to aboutToPassEventToParent; true when a handler accepted it.
bool OfferKeyPress(QWidget* frontend, CVyUIBaseViewImpl* impl, QKeyEvent* event);
void DeliverResize(CVyUIBaseViewImpl* impl, QResizeEvent* event);
} // namespace VyLayoutFrontend

// The busy spinner of one layout frontend: one at a time, owned by the frontend as a Qt child.
class CVyUISpinnerSlot
{
public:
  void Start(QWidget* frontend);
  void Stop();
  CVyWidgetSpinner* Spinner() const { return m_spinner.data(); }

private:
  QPointer<CVyWidgetSpinner> m_spinner;
};
} // namespace VyUIKit
