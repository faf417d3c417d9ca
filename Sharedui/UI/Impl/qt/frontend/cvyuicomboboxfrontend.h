/*
 * Declares the Qt widgets behind the kit's combo box and list box. Each joins a Qt base with a
 * CVyUIFrontendBase typed on its impl, through which its handlers reach the kit.
 */
#pragma once

#include <QComboBox>
#include <QListWidget>

#include "UI/Impl/cvyuifrontendbase.h"

namespace VyUIKit
{
class CVyUIComboBoxImpl;
class CVyUIListBoxImpl;
} // namespace VyUIKit

class CVyUIComboBoxFrontend : public QComboBox, public VyUIKit::CVyUIFrontendBase<VyUIKit::CVyUIComboBoxImpl>
{
  Q_OBJECT

public:
  CVyUIComboBoxFrontend();

protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

class CVyUIListBoxFrontend : public QListWidget, public VyUIKit::CVyUIFrontendBase<VyUIKit::CVyUIListBoxImpl>
{
  Q_OBJECT

public:
  CVyUIListBoxFrontend();
};
