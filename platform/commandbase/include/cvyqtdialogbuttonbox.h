#pragma once

#include <QDialogButtonBox>

#include "commandbase_export.h"

// The program's dialog button box: whatever the desktop's convention, the standard buttons stand
// in one order on every platform, OK, Cancel, Help (left to right, or top to bottom when
// vertical), so that dialogs look the same as their documentation and keyboard habits hold.
class COMMANDBASE_EXPORT CVyQtDialogButtonBox : public QDialogButtonBox
{
  Q_OBJECT

public:
  explicit CVyQtDialogButtonBox(QWidget* parent = nullptr);
  explicit CVyQtDialogButtonBox(Qt::Orientation orientation, QWidget* parent = nullptr);
  explicit CVyQtDialogButtonBox(StandardButtons buttons, QWidget* parent = nullptr);
  CVyQtDialogButtonBox(StandardButtons buttons, Qt::Orientation orientation, QWidget* parent = nullptr);
  ~CVyQtDialogButtonBox() override;

private:
  void applyOrder();
};
