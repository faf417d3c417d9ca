#pragma once

#include "cvyuserio.h"

class CVyDocument;

// The user input and output of one document. For now it writes to the document's command line;
// the prompts come with the input engine.
class CVyUserIOImpl : public CVyUserIO
{
public:
  explicit CVyUserIOImpl(CVyDocument* document = nullptr);
  ~CVyUserIOImpl() override;
  CVyUserIOImpl(const CVyUserIOImpl&) = delete;
  CVyUserIOImpl& operator=(const CVyUserIOImpl&) = delete;

  // The document whose command line this is; set once by the document.
  void SetDocument(CVyDocument* document);

  // One line through the hub's WriteLine for this document: nothing off the main thread, while
  // the document's command output is suppressed, or without a hub.
  void Write(const CVyString& text) override;

private:
  CVyDocument* m_document;
};
