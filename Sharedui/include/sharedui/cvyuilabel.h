#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

#include "sharedui/cvyuibaseview.h"

namespace VyUIKit
{
// Text, a picture or an icon (shown 25 by 25 pixels). With eliding on, the text is cut at the right
// to the label's width; text() always answers the whole text. The font setters combine.
class SHAREDUI_EXPORT CVyUILabel : public CVyUIBaseView
{
public:
  CVyUILabel();
  ~CVyUILabel() override;

  void setText(const QString& text);
  QString text() const;
  // Empties the text; icon and picture stay stored.
  void clear();
  void setPixmap(const QPixmap& pixmap);
  void setIcon(const QIcon& icon);
  void setBuddy(CVyUIBaseView* buddy);
  void setBoldText(bool bold);
  void setFontSize(int pixelSize);
  void setItalic(int italic);
  void setWordWrap(bool wrap);
  bool wordWrap() const;
  // Any combination of Qt's alignment flags.
  void setTextAlignment(CVyUIBaseView::TextAlignment alignment);
  void setTextSelectable(bool selectable);
  bool isTextSelectable() const;
  // Takes effect at the next setText or resize.
  void setElideTextEnabled(const bool& enabled);
};
} // namespace VyUIKit
