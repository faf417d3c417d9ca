#include "UI/Impl/cvyuipushbuttonimpl.h"

#include <QMenu>

#include "UI/Impl/qt/frontend/cvyuipushbuttonfrontend.h"
#include "UI/Impl/vybuttonstyle.h"
#include "UI/Impl/vystylesheetedit.h"
#include "sharedui/cvyuibaseview.h"
#include "sharedui/cvyuimenu.h"

namespace VyUIKit
{
CVyUIPushButtonImpl::CVyUIPushButtonImpl(CVyUIBaseView* pub)
  : CVyUIBaseViewImpl(pub), m_clicked(pub), m_toggled(pub), m_keyWentDown(pub)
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
  frontend->setAutoDefault(true);
  frontend->setStyleSheet(QStringLiteral("QPushButton { }"));
  frontend->SetImpl(this);
  GetPublic()->setHandle(frontend);
  m_iconSize = frontend->iconSize();
}

void CVyUIPushButtonImpl::OnPressed() { m_clicked.Emit(true); }

void CVyUIPushButtonImpl::OnToggled(bool checked)
{
  m_checked = checked;
  m_toggled.Emit(checked);
}

void CVyUIPushButtonImpl::OnKeyWentDown(int key) { m_keyWentDown.Emit(key); }

void CVyUIPushButtonImpl::SetTextImpl(const QString& text)
{
  if (CVyUIPushButtonFrontend* frontend = Frontend())
    frontend->setText(text);
}

void CVyUIPushButtonImpl::SetIconImpl(const QIcon& icon)
{
  if (CVyUIPushButtonFrontend* frontend = Frontend())
    frontend->setIcon(icon);
}

void CVyUIPushButtonImpl::SetIconSizeImpl(const QSize& size)
{
  if (CVyUIPushButtonFrontend* frontend = Frontend())
    frontend->setIconSize(size);
}

void CVyUIPushButtonImpl::SetTextAlignmentImpl(int alignment)
{
  if (CVyUIPushButtonFrontend* frontend = Frontend())
    VyStyleSheetEdit::SetTextAlignment(frontend, alignment);
}

void CVyUIPushButtonImpl::SetBoldTextImpl(bool bold)
{
  if (CVyUIPushButtonFrontend* frontend = Frontend())
    VyStyleSheetEdit::SetBoldText(frontend, bold);
}

void CVyUIPushButtonImpl::SetCheckableImpl(bool checkable)
{
  if (CVyUIPushButtonFrontend* frontend = Frontend())
    frontend->setCheckable(checkable);
}

void CVyUIPushButtonImpl::SetCheckedImpl(bool checked)
{
  if (CVyUIPushButtonFrontend* frontend = Frontend())
    frontend->setChecked(checked);
}

void CVyUIPushButtonImpl::SetMenuImpl(CVyUIMenu* menu)
{
  CVyUIPushButtonFrontend* frontend = Frontend();
  if (!frontend)
    return;
  if (!menu) {
    frontend->setMenu(nullptr);
    return;
  }
  if (QMenu* qmenu = qobject_cast<QMenu*>(menu->getHandle()))
    frontend->setMenu(qmenu);
}

void CVyUIPushButtonImpl::SetMenuArrowVisibleImpl(bool visible)
{
  if (CVyUIPushButtonFrontend* frontend = Frontend())
    VyButtonStyle::SetMenuArrowVisible(
      frontend, QStringLiteral("QPushButton::menu-indicator{image:url(none.jpg);}"), visible);
}

void CVyUIPushButtonImpl::SetResourceIconImpl(const QString&) {}

CVyUIPushButtonFrontend* CVyUIPushButtonImpl::Frontend() const
{
  return qobject_cast<CVyUIPushButtonFrontend*>(Handle());
}
} // namespace VyUIKit
