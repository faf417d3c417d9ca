#include "cvyqtdialogbuttonbox.h"

#include <QProxyStyle>

namespace
{
// Asks for the one button order the program uses; everything else is the application's style.
class ButtonOrderStyle : public QProxyStyle
{
public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override
  {
    if (hint == QStyle::SH_DialogButtonLayout)
      return QDialogButtonBox::WinLayout;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};
} // namespace

CVyQtDialogButtonBox::CVyQtDialogButtonBox(QWidget* parent) : QDialogButtonBox(parent) { applyOrder(); }

CVyQtDialogButtonBox::CVyQtDialogButtonBox(Qt::Orientation orientation, QWidget* parent)
  : QDialogButtonBox(orientation, parent)
{
  applyOrder();
}

CVyQtDialogButtonBox::CVyQtDialogButtonBox(StandardButtons buttons, QWidget* parent)
  : QDialogButtonBox(buttons, parent)
{
  applyOrder();
}

CVyQtDialogButtonBox::CVyQtDialogButtonBox(StandardButtons buttons, Qt::Orientation orientation,
                                           QWidget* parent)
  : QDialogButtonBox(buttons, orientation, parent)
{
  applyOrder();
}

CVyQtDialogButtonBox::~CVyQtDialogButtonBox() = default;

void CVyQtDialogButtonBox::applyOrder()
{
  // The style is a child of the box, so it lives exactly as long as the box that uses it. Setting
  // a style lays the buttons out again.
  auto* style = new ButtonOrderStyle;
  style->setParent(this);
  setStyle(style);
}
