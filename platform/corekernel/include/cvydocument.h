#pragma once

#include "RxObject.h"
#include "SmartPtr.h"
#include "corekernel_export.h"
#include "cvystring.h"

class CVyAPI;
class CVyActionRecorder;
class CVyCommandContext;
class CVyDatabase;
class CVyLISPKernel;
class CVyDisplayDeviceBase;
class CVySelectionSet;
class CVyUserIO;
class CVyView;
class QWidget;
class QImage;

// One open drawing with its window, input engine and command context. The documents area
// implements it (reference counted).
class COREKERNEL_EXPORT CVyDocument : public OdRxObject
{
public:
  ~CVyDocument() override;

  // Null while no drawing is attached.
  virtual CVyDatabase* GetVyDatabase() = 0;
  virtual CVyCommandContext* GetCommandContext() = 0;
  virtual CVyUserIO* GetVyUserIO() = 0;
  virtual CVySelectionSet* GetVyMainSelectionSet() = 0;
  virtual CVyView* GetActiveVyView() = 0;
  virtual QWidget* GetVyDocumentWindow() = 0;
  virtual CVyAPI* GetVyAPI() = 0;
  // The document's LISP processor; null when the document runs no LISP engine.
  virtual CVyLISPKernel* GetLISPProcessor() { return nullptr; }
  // The device that paints the document's window; null for a document without a window.
  virtual CVyDisplayDeviceBase* GetVyDisplayDevice() { return nullptr; }
  virtual short GetVyNumber() const = 0;
  // False once the document was destroyed (while references remain).
  virtual bool IsValid() const = 0;
  virtual bool IsInsideModelessOperation() const = 0;
  virtual void SetInsideModelessOperation(bool inside) = 0;
  // The document's action recorder; null for a document that has none.
  virtual CVyActionRecorder* GetActionRecorder() { return nullptr; }
  // Whether a reference is being edited in place in the document's drawing.
  virtual bool IsRefeditActive() const { return false; }
  // Whether the block editor runs in the document's drawing.
  virtual bool IsBEditActive() const { return false; }

  // The current picture of the document's drawing window, at the window's size, taken on the
  // main thread; false when the document shows in no window on a screen.
  virtual bool GetScreenPicture(QImage& picture);
  // Puts the drawing in place of the attached one, keeping the document with its window and API
  // object; false where the document cannot exchange its drawing.
  virtual bool AttachVyDatabase(CVyDatabase* database)
  {
    (void)database;
    return false;
  }
};
using CVyDocumentPtr = OdSmartPtr<CVyDocument>;
