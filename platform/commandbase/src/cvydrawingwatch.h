/*
 * Ties a reactor's registration to a single pointer, which is non-null just while this object is
 * registered with that drawing. The pointer changes in watch and goodbye alone, and the destructor
 * goes through watch too, so no drawing keeps a reactor that is gone.
 */
#pragma once

#include <functional>

#include "DbDatabaseReactor.h"

// Hears one drawing at a time for the command base's controls: object events and variable
// changes go to the callbacks; the drawing's goodbye lets it go before the callback hears it.
class CVyDrawingWatch : public OdDbDatabaseReactor
{
public:
  std::function<void(const OdDbObject*)> objectChanged;
  std::function<void(const OdString&)> variableChanged;
  std::function<void(const OdDbDatabase*)> gone;

  ~CVyDrawingWatch() override { watch(nullptr); }
  // Counting references does nothing, so a smart pointer's release cannot delete the watch; its
  // owner decides its lifetime.
  void addRef() override {}
  void release() override {}

  OdDbDatabase* watched() const { return m_watched; }
  void watch(OdDbDatabase* database)
  {
    // Watching the same drawing again must not register twice.
    if (database == m_watched)
      return;
    if (m_watched)
      m_watched->removeReactor(this);
    m_watched = database;
    if (m_watched)
      m_watched->addReactor(this);
  }

  void objectAppended(const OdDbDatabase*, const OdDbObject* object) override { tell(object); }
  void objectUnAppended(const OdDbDatabase*, const OdDbObject* object) override { tell(object); }
  void objectReAppended(const OdDbDatabase*, const OdDbObject* object) override { tell(object); }
  void objectModified(const OdDbDatabase*, const OdDbObject* object) override { tell(object); }
  void objectErased(const OdDbDatabase*, const OdDbObject* object, bool) override { tell(object); }
  void headerSysVarChanged(const OdDbDatabase*, const OdString& name) override
  {
    if (variableChanged)
      variableChanged(name);
  }
  void goodbye(const OdDbDatabase* database) override
  {
    if (database != m_watched)
      return;
    // Cleared before the callback, so that a callback calling watch does not try to deregister
    // from the closing drawing.
    m_watched = nullptr;
    if (gone)
      gone(database);
  }

private:
  void tell(const OdDbObject* object)
  {
    if (objectChanged)
      objectChanged(object);
  }

  OdDbDatabase* m_watched = nullptr;
};
