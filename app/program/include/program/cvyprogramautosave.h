#pragma once

#include <map>

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include "RxObjectImpl.h"
#include "cvydocumentmanager.h"

class CVyDatabase;

// Timed automatic saves: every SAVETIME minutes (0: never) after its first change since its last
// save or automatic save, each drawing is written into the automatic-save folder (SAVEFILEPATH)
// under its name with the temporary-file extension of the Open and Save preferences, without
// touching its own file, its undo or DBMOD. Each copy has its record in DrawingRecoverData.xml;
// a save of the drawing or its clean close takes the copy and the record away.
class CVyProgramAutoSave : public QObject
{
public:
  CVyProgramAutoSave();
  ~CVyProgramAutoSave() override;
  // Removes this session's copies and records: the program ends cleanly.
  void Finish();

  // The copy's file name for a drawing: its base name, a short mark of its full name (two
  // drawings of one name in two folders keep two copies) and the extension.
  static QString CopyName(const QString& drawing, const QString& extension);

private:
  struct Watched
  {
    QString drawing;
    QString copy;
    unsigned long long savedAt = 0;
    bool changed = false;
    QElapsedTimer since;
    bool failedSaid = false;
  };
  struct Reactor : CVyDocumentManagerReactor
  {
    CVyProgramAutoSave* owner = nullptr;
    void DocumentToBeDestroyed(CVyDocument* document) override;
  };

  void tick();
  void save(CVyDatabase* database, Watched& watched);
  void forget(Watched& watched);

  QTimer m_timer;
  std::map<CVyDatabase*, Watched> m_watched;
  OdStaticRxObject<Reactor> m_reactor;
  bool m_reactorAdded = false;
};
