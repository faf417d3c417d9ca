/*
 * Gives a text, pixmap or icon label its public interface. Most setters hand the value to the
 * CVyUILabelImpl, which applies it to the control. Text, word wrap and selectability are also
 * stored in the impl, and the getters answer from there without asking the control.
 */
#include "sharedui/cvyuilabel.h"

#include "UI/Impl/cvyuilabelimpl.h"

namespace VyUIKit
{
namespace
{
CVyUILabelImpl* Impl(CVyUIBaseViewImpl* impl) { return static_cast<CVyUILabelImpl*>(impl); }
} // namespace

CVyUILabel::CVyUILabel()
{
  auto* impl = new CVyUILabelImpl(this);
  // The impl must be in place before its control is made, since the accessors of this class go
  // through ViewImpl().
  SetImpl(impl);
  impl->CreateFrontendControl();
}

CVyUILabel::~CVyUILabel() = default;

void CVyUILabel::setText(const QString& text)
{
  Impl(ViewImpl())->m_text = text;
  Impl(ViewImpl())->SetTextImpl(text);
}

QString CVyUILabel::text() const { return Impl(ViewImpl())->m_text; }

// Goes through setText(), so the stored text and the control are emptied together; the stored
// pixmap and icon are not touched here.
void CVyUILabel::clear() { setText(QString()); }

void CVyUILabel::setPixmap(const QPixmap& pixmap)
{
  Impl(ViewImpl())->m_pixmap = pixmap;
  Impl(ViewImpl())->SetPixmapImpl(pixmap);
}

void CVyUILabel::setIcon(const QIcon& icon)
{
  Impl(ViewImpl())->m_icon = icon;
  Impl(ViewImpl())->SetIconImpl(icon);
}

void CVyUILabel::setBuddy(CVyUIBaseView* buddy) { Impl(ViewImpl())->SetBuddyImpl(buddy); }

void CVyUILabel::setBoldText(bool bold) { Impl(ViewImpl())->SetBoldTextImpl(bold); }

void CVyUILabel::setFontSize(int pixelSize) { Impl(ViewImpl())->SetFontSizeImpl(pixelSize); }

void CVyUILabel::setItalic(int italic) { Impl(ViewImpl())->SetItalicImpl(italic); }

void CVyUILabel::setWordWrap(bool wrap)
{
  Impl(ViewImpl())->m_wordWrap = wrap;
  Impl(ViewImpl())->SetWordWrapImpl(wrap);
}

bool CVyUILabel::wordWrap() const { return Impl(ViewImpl())->m_wordWrap; }

void CVyUILabel::setTextAlignment(CVyUIBaseView::TextAlignment alignment)
{
  Impl(ViewImpl())->SetTextAlignmentImpl(alignment);
}

void CVyUILabel::setTextSelectable(bool selectable)
{
  Impl(ViewImpl())->m_textSelectable = selectable;
  Impl(ViewImpl())->SetTextSelectableImpl(selectable);
}

bool CVyUILabel::isTextSelectable() const { return Impl(ViewImpl())->m_textSelectable; }

// Stored only: unlike the other setters, this one makes no call to update the control.
void CVyUILabel::setElideTextEnabled(const bool& enabled) { Impl(ViewImpl())->m_elideText = enabled; }
} // namespace VyUIKit
