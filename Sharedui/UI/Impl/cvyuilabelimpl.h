/*
 * Declares the implementation of the kit's label, with setters that act on the Qt label and fields
 * that hold values on the kit side.
 */
#pragma once

#include <QIcon>
#include <QPixmap>

#include "UI/Impl/cvyuibaseviewimpl.h"

class CVyUILabelFrontend;

namespace VyUIKit
{

class CVyUILabelImpl : public CVyUIBaseViewImpl
{
public:
  explicit CVyUILabelImpl(CVyUIBaseView* pub);
  ~CVyUILabelImpl() override;

  QString GetFrontendClassName() const override;
  void CreateFrontendControl() override;

  void SetTextImpl(const QString& text);
  void SetPixmapImpl(const QPixmap& pixmap);
  void SetIconImpl(const QIcon& icon);
  void SetBuddyImpl(CVyUIBaseView* buddy);
  void SetBoldTextImpl(bool bold);
  void SetFontSizeImpl(int pixelSize);
  void SetItalicImpl(int italic);
  void SetWordWrapImpl(bool wrap);
  void SetTextAlignmentImpl(int alignment);
  void SetTextSelectableImpl(bool selectable);

  // Null without a label as handle; each setter tests this itself.
  CVyUILabelFrontend* Frontend() const;

  // The setters above do not update these fields, so whoever changes a setting must store it here
  // as well.
  QIcon m_icon;
  QPixmap m_pixmap;
  QString m_text;
  bool m_wordWrap = false;
  bool m_textSelectable = false;
  bool m_elideText = false;
};
} // namespace VyUIKit
