#pragma once

class CVyDocument;
class OdDbDatabase;

// Told by the host when a document's operation evaluates and when a drawing goes away; a watcher
// defers work on a drawing until then.
class CVyEvalWatcher
{
public:
  virtual ~CVyEvalWatcher() = default;
  virtual void OperationEvaluate(CVyDocument* document) {}
  virtual void DatabaseToBeDestroyed(OdDbDatabase* database) {}
};
