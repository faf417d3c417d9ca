#pragma once

#include "cvystring.h"
#include "custblocks_export.h"

class CVyDocument;

// The test block window: a new drawing holding one reference of the block being edited in the
// block editor, so its grips and properties can be tried without touching the edited drawing.
// Titled "Test Block Window - NAME" (the block's name, else BEDITNAME in the active drawing, else
// the drawing file's base name, else "block"); it shows the profile's reference-edit background
// and, detached, the model or layout background again.
class CUSTBLOCKS_EXPORT CVyCustBlockTestData
{
public:
  CVyCustBlockTestData(CVyDocument* testDocument, CVyDocument* sourceDocument, const CVyString& blockName);
  virtual ~CVyCustBlockTestData();
  CVyCustBlockTestData(const CVyCustBlockTestData&) = delete;
  CVyCustBlockTestData& operator=(const CVyCustBlockTestData&) = delete;

  // The window for the source document's session, the caller's to delete; null when the source
  // has no session or the drawing could not be made (the new document is then closed again).
  static CVyCustBlockTestData* CreateTestDocument(CVyDocument* sourceDocument);
  // The name the block takes in the test window.
  static CVyString GetBlockName(CVyDocument* document);
  // Whether a block may be named so: not empty, none of < > / \ line feed : ; ? * | , = `.
  static bool IsUsableName(const CVyString& name);
  // Asks the main window to close the document; queued, so the document still exists on return.
  static void PostCloseRequest(CVyDocument* document);

  // The source document becomes active again and the test window is asked to close.
  void CloseTestDocument();
  // The test document stays, as an ordinary drawing.
  void DetachTestDocument();

  CVyDocument* GetTestDocument() const { return m_test; }
  CVyDocument* GetSourceDocument() const { return m_source; }
  void ForgetSourceDocument() { m_source = nullptr; }
  const CVyString& GetName() const { return m_name; }

private:
  CVyDocument* m_test;
  CVyDocument* m_source;
  CVyString m_name;
};
