/*
 * Creates the Qt tool button for the kit and relays its key presses. Keys go from the frontend's
 * signal through a lambda to OnKeyWentDown, which emits the kit signal. What it shares with the
 * push button sits in the CVyUIButtonImpl template.
 */
#include "UI/Impl/cvyuitoolbuttonimpl.h"

#include <QToolButton>

namespace VyUIKit
{
CVyUIToolButtonImpl::CVyUIToolButtonImpl(CVyUIBaseView* pub)
  : CVyUIButtonImpl(pub, QStringLiteral("CVyUIToolButtonFrontend::menu-indicator{image:url(none.jpg);}")),
    m_keyWentDown(pub)
{}

CVyUIToolButtonImpl::~CVyUIToolButtonImpl()
{
  // Once this is cleared, the key lambda finds no implementation and does nothing.
  if (CVyUIToolButtonFrontend* frontend = Frontend())
    frontend->SetImpl(nullptr);
}

QString CVyUIToolButtonImpl::GetFrontendClassName() const
{
  return QStringLiteral("CVyUIToolButtonFrontend");
}

void CVyUIToolButtonImpl::CreateFrontendControl()
{
  auto* frontend = new CVyUIToolButtonFrontend;
  frontend->setStyleSheet(QStringLiteral("CVyUIToolButtonFrontend { }"));
  frontend->SetImpl(this);
  GetPublic()->setHandle(frontend);
  // Takes over the widget's initial icon size, so that the stored value matches it from the start.
  m_iconSize = frontend->iconSize();
  // The modifiers are not passed on: handlers get the key code and 0.
  QObject::connect(frontend, &CVyUIToolButtonFrontend::keyWentDown, frontend, [frontend](int key, int) {
    if (CVyUIToolButtonImpl* impl = frontend->GetImpl())
      impl->OnKeyWentDown(key, 0);
  });
}

void CVyUIToolButtonImpl::OnKeyWentDown(int key, int modifiers) { m_keyWentDown.Emit(key, modifiers); }

void CVyUIToolButtonImpl::SetToolButtonStyleImpl(int style)
{
  CVyUIToolButtonFrontend* frontend = Frontend();
  // Qt's styles run from 0, icon only, to 4, follow the style. Values outside, such as -1 or 5,
  // are ignored and the button keeps its style, so the cast below always gets a real enumerator.
  if (frontend && style >= Qt::ToolButtonIconOnly && style <= Qt::ToolButtonFollowStyle)
    frontend->setToolButtonStyle(Qt::ToolButtonStyle(style));
}
} // namespace VyUIKit
