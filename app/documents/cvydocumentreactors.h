#pragma once

#include "DbLayoutManager.h"
#include "StaticRxObject.h"
#include "cvydatabasereactor.h"
#include "cvylayoutmanagerreactor.h"
#include "documents/cvydocumentimpl.h"

// The drawing and layout-manager reactors of a document: each notification goes to the
// document's reaction of the same name. Members of the document, never counted.
class CVyDocumentDrawingReactor : public CVyDatabaseReactor
{
public:
  explicit CVyDocumentDrawingReactor(CVyDocumentImpl* document = nullptr) : m_document(document) {}
  void SetDocument(CVyDocumentImpl* document) { m_document = document; }
  CVyDocumentImpl* GetDocument() const { return m_document; }

  void objectAppended(const OdDbDatabase* db, const OdDbObject* object) override
  {
    m_document->objectAppended(db, object);
  }
  void objectUnAppended(const OdDbDatabase* db, const OdDbObject* object) override
  {
    m_document->objectUnAppended(db, object);
  }
  void objectReAppended(const OdDbDatabase* db, const OdDbObject* object) override
  {
    m_document->objectReAppended(db, object);
  }
  void objectOpenedForModify(const OdDbDatabase* db, const OdDbObject*) override
  {
    m_document->drawingWillChange(db);
  }
  void headerSysVarWillChange(const OdDbDatabase* db, const OdString&) override
  {
    m_document->drawingWillChange(db);
  }
  void objectModified(const OdDbDatabase* db, const OdDbObject* object) override
  {
    m_document->objectModified(db, object);
  }
  void objectErased(const OdDbDatabase* db, const OdDbObject* object, bool erased) override
  {
    m_document->objectErased(db, object, erased);
  }
  void headerSysVarChanged(const OdDbDatabase* db, const OdString& name) override
  {
    m_document->headerSysVarChanged(db, name);
  }
  void headerSysVar_TILEMODE_Changed(const OdDbDatabase* db) override
  {
    CVyDatabaseReactor::headerSysVar_TILEMODE_Changed(db);
    m_document->headerSysVar_TILEMODE_Changed(db);
  }

private:
  CVyDocumentImpl* m_document;
};

class CVyDocumentLayoutReactor : public CVyLayoutManagerReactor
{
public:
  explicit CVyDocumentLayoutReactor(CVyDocumentImpl* document = nullptr) : m_document(document) {}
  void SetDocument(CVyDocumentImpl* document) { m_document = document; }

  void layoutToBeDeactivated(const OdString& name, const OdDbObjectId& layoutId) override
  {
    m_document->layoutToBeDeactivated(name, layoutId);
  }
  void layoutSwitched(const OdString& name, const OdDbObjectId& layoutId) override
  {
    m_document->layoutSwitched(name, layoutId);
  }
  void layoutRenamed(const OdString& oldName, const OdString& newName, const OdDbObjectId& layoutId) override
  {
    m_document->layoutRenamed(oldName, newName, layoutId);
  }

private:
  CVyDocumentImpl* m_document;
};

struct CVyDocumentImpl::Reactors
{
  explicit Reactors(CVyDocumentImpl* document)
  {
    drawing.SetDocument(document);
    layouts.SetDocument(document);
  }
  OdStaticRxObject<CVyDocumentDrawingReactor> drawing;
  OdStaticRxObject<CVyDocumentLayoutReactor> layouts;
};
