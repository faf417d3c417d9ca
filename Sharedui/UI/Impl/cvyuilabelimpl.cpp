/*
 * Passes the kit label's settings on to its Qt label. Each setter looks up the frontend through
 * the handle and silently does nothing without one. None of them writes the fields of this class,
 * so a value set before CreateFrontendControl does not reach the widget by itself. Font settings
 * are changed one at a time on a copy of the current font.
 */
#include "UI/Impl/cvyuilabelimpl.h"

#include "UI/Impl/qt/frontend/cvyuilabelfrontend.h"
#include "sharedui/cvyuibaseview.h"

namespace VyUIKit
{
CVyUILabelImpl::CVyUILabelImpl(CVyUIBaseView* pub) : CVyUIBaseViewImpl(pub) {}

CVyUILabelImpl::~CVyUILabelImpl()
{
  // Unbinds the label, which may outlive this object.
  if (CVyUILabelFrontend* frontend = Frontend())
    frontend->SetImpl(nullptr);
}

QString CVyUILabelImpl::GetFrontendClassName() const { return QStringLiteral("CVyUILabelFrontend"); }

void CVyUILabelImpl::CreateFrontendControl()
{
  auto* frontend = new CVyUILabelFrontend;
  frontend->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  frontend->setStyleSheet(QStringLiteral("QLabel { }"));
  frontend->SetImpl(this);
  GetPublic()->setHandle(frontend);
}

void CVyUILabelImpl::SetTextImpl(const QString& text)
{
  if (CVyUILabelFrontend* frontend = Frontend())
    frontend->setText(text);
}

void CVyUILabelImpl::SetPixmapImpl(const QPixmap& pixmap)
{
  // A QLabel shows either text or a pixmap, so this replaces a text set earlier, and a later
  // SetTextImpl replaces the pixmap.
  if (CVyUILabelFrontend* frontend = Frontend())
    frontend->setPixmap(pixmap);
}

void CVyUILabelImpl::SetIconImpl(const QIcon& icon)
{
  // 25 by 25 is an upper limit: Qt may return a smaller pixmap, but does not enlarge the icon.
  if (CVyUILabelFrontend* frontend = Frontend())
    frontend->setPixmap(icon.pixmap(QSize(25, 25), QIcon::Normal, QIcon::Off));
}

void CVyUILabelImpl::SetBuddyImpl(CVyUIBaseView* buddy)
{
  CVyUILabelFrontend* frontend = Frontend();
  // Only a buddy whose handle is a widget counts; otherwise the label keeps the buddy it has.
  QWidget* widget = buddy ? qobject_cast<QWidget*>(buddy->getHandle()) : nullptr;
  if (frontend && widget)
    frontend->setBuddy(widget);
}

void CVyUILabelImpl::SetBoldTextImpl(bool bold)
{
  if (CVyUILabelFrontend* frontend = Frontend()) {
    // Starts from the widget's own font, so that size and slant survive a change of weight.
    QFont font = frontend->font();
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    frontend->setFont(font);
  }
}

void CVyUILabelImpl::SetFontSizeImpl(int pixelSize)
{
  CVyUILabelFrontend* frontend = Frontend();
  // Qt accepts only pixel sizes above zero; 0 and negative values leave the font as it is. A pixel
  // size replaces a size given in points.
  if (frontend && pixelSize > 0) {
    QFont font = frontend->font();
    font.setPixelSize(pixelSize);
    frontend->setFont(font);
  }
}

void CVyUILabelImpl::SetItalicImpl(int italic)
{
  if (CVyUILabelFrontend* frontend = Frontend()) {
    QFont font = frontend->font();
    // Any nonzero value means italic.
    font.setStyle(italic ? QFont::StyleItalic : QFont::StyleNormal);
    frontend->setFont(font);
  }
}

void CVyUILabelImpl::SetWordWrapImpl(bool wrap)
{
  if (CVyUILabelFrontend* frontend = Frontend())
    frontend->setWordWrap(wrap);
}

void CVyUILabelImpl::SetTextAlignmentImpl(int alignment)
{
  // The number is taken as Qt alignment flags without a check: 0x84 is 0x80 for vertical centre
  // plus 0x04 for horizontal centre.
  if (CVyUILabelFrontend* frontend = Frontend())
    frontend->setAlignment(Qt::Alignment(alignment));
}

void CVyUILabelImpl::SetTextSelectableImpl(bool selectable)
{
  // Replaces the whole set of interaction flags, so links in the text do not react to the mouse in
  // either case.
  if (CVyUILabelFrontend* frontend = Frontend())
    frontend->setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
}

CVyUILabelFrontend* CVyUILabelImpl::Frontend() const { return qobject_cast<CVyUILabelFrontend*>(Handle()); }
} // namespace VyUIKit
