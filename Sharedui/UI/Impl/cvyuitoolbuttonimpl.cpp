#include "UI/Impl/cvyuitoolbuttonimpl.h"

#include <QMenu>
#include <QToolButton>

#include "UI/Impl/qt/frontend/cvyuitoolbuttonfrontend.h"
#include "UI/Impl/vybuttonstyle.h"
#include "UI/Impl/vystylesheetedit.h"
#include "sharedui/cvyuibaseview.h"
#include "sharedui/cvyuimenu.h"

namespace VyUIKit
{
CVyUIToolButtonImpl::CVyUIToolButtonImpl(CVyUIBaseView* pub)
  : CVyUIBaseViewImpl(pub), m_clicked(pub), m_toggled(pub), m_keyWentDown(pub)
{}

CVyUIToolButtonImpl::~CVyUIToolButtonImpl()
{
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
  m_iconSize = frontend->iconSize();
  // The modifiers are not passed on: handlers get the key code and 0.
  QObject::connect(frontend, &CVyUIToolButtonFrontend::keyWentDown, frontend, [frontend](int key, int) {
    if (CVyUIToolButtonImpl* impl = frontend->GetImpl())
      impl->OnKeyWentDown(key, 0);
  });
}

void CVyUIToolButtonImpl::OnPressed() { m_clicked.Emit(true); }

void CVyUIToolButtonImpl::OnToggled(bool checked)
{
  m_checked = checked;
  m_toggled.Emit(checked);
}

void CVyUIToolButtonImpl::OnKeyWentDown(int key, int modifiers) { m_keyWentDown.Emit(key, modifiers); }

void CVyUIToolButtonImpl::SetTextImpl(const QString& text)
{
  if (CVyUIToolButtonFrontend* frontend = Frontend())
    frontend->setText(text);
}

void CVyUIToolButtonImpl::SetIconImpl(const QIcon& icon)
{
  if (CVyUIToolButtonFrontend* frontend = Frontend())
    frontend->setIcon(icon);
}

void CVyUIToolButtonImpl::SetIconSizeImpl(const QSize& size)
{
  if (CVyUIToolButtonFrontend* frontend = Frontend())
    frontend->setIconSize(size);
}

void CVyUIToolButtonImpl::SetTextAlignmentImpl(int alignment)
{
  if (CVyUIToolButtonFrontend* frontend = Frontend())
    VyStyleSheetEdit::SetTextAlignment(frontend, alignment);
}

void CVyUIToolButtonImpl::SetBoldTextImpl(bool bold)
{
  if (CVyUIToolButtonFrontend* frontend = Frontend())
    VyStyleSheetEdit::SetBoldText(frontend, bold);
}

void CVyUIToolButtonImpl::SetCheckableImpl(bool checkable)
{
  if (CVyUIToolButtonFrontend* frontend = Frontend())
    frontend->setCheckable(checkable);
}

void CVyUIToolButtonImpl::SetCheckedImpl(bool checked)
{
  if (CVyUIToolButtonFrontend* frontend = Frontend())
    frontend->setChecked(checked);
}

void CVyUIToolButtonImpl::SetMenuImpl(CVyUIMenu* menu)
{
  CVyUIToolButtonFrontend* frontend = Frontend();
  if (!frontend)
    return;
  if (!menu) {
    frontend->setMenu(nullptr);
    return;
  }
  if (QMenu* qmenu = qobject_cast<QMenu*>(menu->getHandle()))
    frontend->setMenu(qmenu);
}

void CVyUIToolButtonImpl::SetMenuArrowVisibleImpl(bool visible)
{
  if (CVyUIToolButtonFrontend* frontend = Frontend())
    VyButtonStyle::SetMenuArrowVisible(
      frontend, QStringLiteral("CVyUIToolButtonFrontend::menu-indicator{image:url(none.jpg);}"), visible);
}

void CVyUIToolButtonImpl::SetResourceIconImpl(const QString&) {}

void CVyUIToolButtonImpl::SetToolButtonStyleImpl(int style)
{
  CVyUIToolButtonFrontend* frontend = Frontend();
  if (frontend && style >= Qt::ToolButtonIconOnly && style <= Qt::ToolButtonFollowStyle)
    frontend->setToolButtonStyle(Qt::ToolButtonStyle(style));
}

CVyUIToolButtonFrontend* CVyUIToolButtonImpl::Frontend() const
{
  return qobject_cast<CVyUIToolButtonFrontend*>(Handle());
}
} // namespace VyUIKit
