/*
 * Binds the kit's menu to a Qt menu and relays its show and hide notices as kit signals. The
 * connections belong to the frontend and look up the implementation at each call, so they fall
 * silent once the destructor has cleared the back pointer.
 */
#include "UI/Impl/cvyuimenuimpl.h"

#include "UI/Impl/qt/frontend/cvyuimenufrontend.h"
#include "sharedui/cvyuimenu.h"

namespace VyUIKit
{
CVyUIMenuImpl::CVyUIMenuImpl(CVyUIMenu* pub)
  : CVyUIObjectImpl(pub), m_aboutToShow(pub), m_aboutToHide(pub), m_menuPressed(pub)
{}

CVyUIMenuImpl::~CVyUIMenuImpl()
{
  // The frontend outlives us until the event loop deletes it; nothing of it may reach us again.
  if (CVyUIMenuFrontend* frontend = Frontend()) {
    frontend->SetImpl(nullptr);
    // Only these two signals are cut; other connections of the frontend, such as those made by
    // other code, stay in place.
    QObject::disconnect(frontend, &QMenu::aboutToShow, nullptr, nullptr);
    QObject::disconnect(frontend, &QMenu::aboutToHide, nullptr, nullptr);
  }
}

QString CVyUIMenuImpl::GetFrontendClassName() const { return QStringLiteral("CVyUIMenuFrontend"); }

void CVyUIMenuImpl::CreateFrontendControl()
{
  auto* frontend = new CVyUIMenuFrontend;
  frontend->setStyleSheet(QStringLiteral("CVyUIMenuFrontend { }"));
  GetPublic()->setHandle(frontend);
  frontend->SetImpl(this);
  // Captures the frontend and not this, because the frontend can outlive the implementation;
  // GetImpl() is null from then on.
  QObject::connect(frontend, &QMenu::aboutToShow, frontend, [frontend] {
    if (CVyUIMenuImpl* impl = frontend->GetImpl())
      impl->m_aboutToShow.Emit();
  });
  QObject::connect(frontend, &QMenu::aboutToHide, frontend, [frontend] {
    if (CVyUIMenuImpl* impl = frontend->GetImpl())
      impl->m_aboutToHide.Emit();
  });
}

CVyUIMenuFrontend* CVyUIMenuImpl::Frontend() const { return qobject_cast<CVyUIMenuFrontend*>(Handle()); }
} // namespace VyUIKit
