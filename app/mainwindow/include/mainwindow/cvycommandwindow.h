#pragma once

#include <QWidget>

// The command window: the command line with its history, docked in the main window's frame
// "CommandWindow".
class CVyCommandWindow : public QWidget
{
  Q_OBJECT

public:
  explicit CVyCommandWindow(QWidget* parent = nullptr);
  ~CVyCommandWindow() override;
};
