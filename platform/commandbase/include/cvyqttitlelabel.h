#pragma once

#include <QLabel>

#include "commandbase_export.h"

// A section heading inside a dialog ("Details", "Preview"): a label in the bold form of its font,
// usually placed above a sunken horizontal line.
class COMMANDBASE_EXPORT CVyQtTitleLabel : public QLabel
{
  Q_OBJECT

public:
  explicit CVyQtTitleLabel(QWidget* parent = nullptr);
  explicit CVyQtTitleLabel(const QString& text, QWidget* parent = nullptr);
  ~CVyQtTitleLabel() override;

protected:
  void changeEvent(QEvent* event) override;

private:
  void applyTitleFont();
};
