/*
 * Creates the Qt push button for the kit's button and sends key presses on as a kit signal; the
 * rest comes from the CVyUIButtonImpl template, which also receives a style rule for the menu
 * indicator.
 */
#include "UI/Impl/cvyuipushbuttonimpl.h"

namespace VyUIKit
{
CVyUIPushButtonImpl::CVyUIPushButtonImpl(CVyUIBaseView* pub)
  : CVyUIButtonImpl(pub, QStringLiteral("QPushButton::menu-indicator{image:url(none.jpg);}")),
    m_keyWentDown(pub)
{}

CVyUIPushButtonImpl::~CVyUIPushButtonImpl()
{
  if (CVyUIPushButtonFrontend* frontend = Frontend())
    frontend->SetImpl(nullptr);
}

QString CVyUIPushButtonImpl::GetFrontendClassName() const
{
  return QStringLiteral("CVyUIPushButtonFrontend");
}

void CVyUIPushButtonImpl::CreateFrontendControl()
{
  auto* frontend = new CVyUIPushButtonFrontend;
  // Inside a dialog, Enter then presses this button while it has the focus.
  frontend->setAutoDefault(true);
  frontend->setStyleSheet(QStringLiteral("QPushButton { }"));
  frontend->SetImpl(this);
  GetPublic()->setHandle(frontend);
  // Starts from the size the style gave the widget, so the field agrees with what is shown.
  m_iconSize = frontend->iconSize();
}

void CVyUIPushButtonImpl::OnKeyWentDown(int key) { m_keyWentDown.Emit(key); }
} // namespace VyUIKit
