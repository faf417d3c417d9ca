#pragma once

#include <QMenuBar>

// The main window's menu bar, made with the window as parent; the UI manager fills it from the
// customisation.
class CVyMenuBarImpl : public QMenuBar
{
  Q_OBJECT
public:
  explicit CVyMenuBarImpl(QWidget* parent) : QMenuBar(parent) { setObjectName(QStringLiteral("MenuBar")); }
};
