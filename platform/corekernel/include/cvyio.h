#pragma once

#include "DbDatabase.h"
#include "corekernel_export.h"
#include "cvyfiledata.h"
#include "cvystring.h"

// Readers and writers of the optional drawing formats (the product's own format, DWF, SHP,
// COLLADA). A reader answers null and a writer false when the format cannot be handled.
class COREKERNEL_EXPORT CVyIO
{
public:
  virtual ~CVyIO();

  virtual OdDbDatabasePtr ReadZAZFile(const CVyString& path, CVyFileData::ZazVersion& version) = 0;
  virtual bool WriteZAZFile(OdDbDatabase* database, const CVyString& path, CVyFileData::ZazVersion version) = 0;
  virtual OdDbDatabasePtr ReadDWFFile(const CVyString& path) = 0;
  virtual bool WriteDWFFile(OdDbDatabase* database, const CVyString& path) = 0;
  virtual OdDbDatabasePtr ReadSHPFile(const CVyString& path) = 0;
  virtual bool WriteSHPFile(OdDbDatabase* database, const CVyString& path) = 0;
  virtual OdDbDatabasePtr ReadCOLLADAFile(const CVyString& path) = 0;
  virtual bool WriteCOLLADAFile(OdDbDatabase* database, const CVyString& path) = 0;
};
