#pragma once

// A free-text note kept with an architectural object, in the object's extension dictionary under
// "AEC_TEXT_NOTE".
#include "AECDbEntity.h"
#include "DbObject.h"

class AEC_EXPORT AECDbTextNote : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(AECDbTextNote);
  AEC_DECLARE_FILED

  static const OdChar* key() { return L"AEC_TEXT_NOTE"; }
  OdString GetNote() const { return m_note; }
  void SetNote(const OdString& note);

private:
  OdString m_note;
};
typedef OdSmartPtr<AECDbTextNote> AECDbTextNotePtr;
