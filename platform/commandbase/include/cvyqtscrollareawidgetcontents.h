#pragma once

#include <QWidget>

#include "commandbase_export.h"

// The content widget of a dialog's scroll area; in a resizable area it follows the viewport's
// width and the dialogs' layouts go on it.
class COMMANDBASE_EXPORT CVyQtScrollAreaWidgetContents : public QWidget
{
  Q_OBJECT

public:
  explicit CVyQtScrollAreaWidgetContents(QWidget* parent = nullptr);
  ~CVyQtScrollAreaWidgetContents() override;
};
