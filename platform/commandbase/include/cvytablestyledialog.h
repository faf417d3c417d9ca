#pragma once

#include <QDialog>

#include "commandbase_export.h"

class OdDbDatabase;
class QLabel;
class QLineEdit;
class QListWidget;

// The table style dialog of the command base: lists the drawing's table styles, makes a new one
// from the selected one and sets the current one. Runs modally; the drawing's styles are as the
// user left them when it returns.
class COMMANDBASE_EXPORT CVyTableStyleDialog : public QDialog
{
  Q_OBJECT

public:
  CVyTableStyleDialog(OdDbDatabase* database, QWidget* parent = nullptr);

  // The styles' names as the list shows them, the current one first marked.
  QStringList styleNames() const;
  // A new style of that name, a copy of the selected one (the drawing's first when none is
  // selected); false, with the reason shown under the list, when the name is empty, taken or
  // not allowed.
  bool makeStyle(const QString& name);
  // The selected style becomes the drawing's current one.
  void setCurrentToSelected();

private:
  void fill(const QString& select);

  OdDbDatabase* m_database = nullptr;
  QListWidget* m_list = nullptr;
  QLineEdit* m_name = nullptr;
  QLabel* m_message = nullptr;
};
