#pragma once

#include <QList>
#include <QWidget>

#include "services/cvydrawingrecoverdata.h"

class QMainWindow;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The drawing recovery palette ("drawingrecoverymanager"): after a session that crashed, was
// ended by a signal or killed, it lists each drawing of that session with the copies that keep
// its work (the automatic save, the emergency copy, the backup, the drawing file itself) and
// their times. A double-click opens a copy as a new untitled drawing, so that nothing is saved
// over the original unless the user names it; Discard takes a copy the program made (or a whole
// drawing's entry) away.
class CVyDrawingRecoveryManager : public QWidget
{
public:
  static constexpr const char* kName = "drawingrecoverymanager";

  // Raised at the start when RECOVERYMODE is 2, the session marker says the last session of
  // this user-data folder did not end cleanly, and a record of it has a copy; null otherwise.
  static CVyDrawingRecoveryManager* RaiseAtStart(QMainWindow* window, bool earlierSessionBroke);

  // The records of earlier sessions that still have a copy on disk.
  static QList<CVyRecoveryInfo> Waiting();

private:
  explicit CVyDrawingRecoveryManager(QWidget* parent);
  void fill();
  void open(QTreeWidgetItem* item);
  void discard();

  QTreeWidget* m_tree = nullptr;
  QPushButton* m_open = nullptr;
  QPushButton* m_discard = nullptr;
};
