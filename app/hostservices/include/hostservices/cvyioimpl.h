#pragma once

#include <QString>

#include "cvyio.h"

// The optional formats. DWF goes through the dwfcodec library beside the program, loaded when
// first needed; COLLADA has no module configured; SHP and the own format have neither reader nor
// writer, and their writers answer false so that no caller takes an unwritten file for saved.
class CVyIOImpl : public CVyIO
{
public:
  CVyIOImpl();
  ~CVyIOImpl() override;

  OdDbDatabasePtr ReadZAZFile(const CVyString& path, CVyFileData::ZazVersion& version) override;
  bool WriteZAZFile(OdDbDatabase* database, const CVyString& path, CVyFileData::ZazVersion version) override;
  OdDbDatabasePtr ReadDWFFile(const CVyString& path) override;
  bool WriteDWFFile(OdDbDatabase* database, const CVyString& path) override;
  OdDbDatabasePtr ReadSHPFile(const CVyString& path) override;
  bool WriteSHPFile(OdDbDatabase* database, const CVyString& path) override;
  OdDbDatabasePtr ReadCOLLADAFile(const CVyString& path) override;
  bool WriteCOLLADAFile(OdDbDatabase* database, const CVyString& path) override;

  bool LoadDWF();
  bool LoadCOLLADA();
  bool LoadSHP() { return true; }
  bool LoadZAZ() { return true; }
  void Unload();

  // Where dwfcodec is looked for: beside the program, in its library folder.
  static QString DefaultDWFModulePath();
  // Another place for it (tests).
  void SetDWFModulePath(const QString& path) { m_dwfPath = path; }
  // How many times the module was loaded (tests).
  int DWFLoadCount() const { return m_dwfLoads; }

private:
  void* m_shpModule = nullptr;
  void* m_dwfModule = nullptr;
  void* m_zazModule = nullptr;
  void* m_colladaModule = nullptr;
  QString m_dwfPath;
  int m_dwfLoads = 0;
};
