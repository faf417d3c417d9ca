/*
 * Holds two small implementations: one remembers the last value an input reported and announces
 * it, the other owns a Qt timer and carries its timeout signal.
 */
#pragma once

#include <QTimer>

#include "UI/Impl/cvyuibaseviewimpl.h"
#include "UI/Impl/cvyuiobjectimpl.h"
#include "sharedui/cvyuibaseview.h"

namespace VyUIKit
{
class CVyUIValueInputImpl : public CVyUIBaseViewImpl
{
public:
  explicit CVyUIValueInputImpl(CVyUIBaseView* pub) : CVyUIBaseViewImpl(pub), m_valueChanged(pub) {}
  void OnValueReported(int value)
  {
    // Stored before the signal, so handlers that read m_value see the new one. Equal values are
    // announced again.
    m_value = value;
    m_valueChanged.Emit(value);
  }
  int m_value = 0;
  CVyUISignal<void(int)> m_valueChanged;
};

class CVyUITimerImpl : public CVyUIObjectImpl
{
public:
  explicit CVyUITimerImpl(CVyUIObject* pub) : CVyUIObjectImpl(pub), m_timeout(pub) {}
  // Owns the timer, so nothing else may delete it; null is fine here.
  ~CVyUITimerImpl() override { delete m_pTimer; }
  QTimer* m_pTimer = nullptr;
  CVyUISignal<void()> m_timeout;
};
} // namespace VyUIKit
