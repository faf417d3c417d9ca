#include "VyCustBlockContext.h"

CVyCustBlockContext::CVyCustBlockContext(CVyDocument* document, const OdDbObjectId& originalBlockId,
                                         const OdDbObjectId& currentBlockId)
  : m_document(document), m_original(originalBlockId), m_current(currentBlockId)
{}

CVyCustBlockContext::~CVyCustBlockContext() = default;

void CVyCustBlockContext::Begin(bool) { m_begun = true; }
void CVyCustBlockContext::End(bool) { m_begun = false; }
void CVyCustBlockContext::EraseCurrent() {}
void CVyCustBlockContext::BeginCopyFromCurrent() {}
void CVyCustBlockContext::EndCopyFromCurrent() {}
void CVyCustBlockContext::ShowIcons(const OdDbObjectIdArray*) {}
void CVyCustBlockContext::HideIcons(const OdDbObjectIdArray*) {}
void CVyCustBlockContext::ResetIcons(const OdDbObjectIdArray*) {}
