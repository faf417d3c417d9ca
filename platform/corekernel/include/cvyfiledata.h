#pragma once

#include <QVariantMap>

#include "DbEnums.h"
#include "RxObject.h"
#include "SmartPtr.h"
#include "corekernel_export.h"
#include "cvystring.h"

class CVyFileData;
using CVyFileDataPtr = OdSmartPtr<CVyFileData>;

// The description of a drawing's file: name, kind, versions, flags, cloud metadata and this
// program's edit lock of the file. Reference counted; copies (Create from a record, Assign) carry
// everything but the lock.
class COREKERNEL_EXPORT CVyFileData : public OdRxObject
{
public:
  enum FileType
  {
    kNew = -1, // also a drawing read from DWF
    kDWG = 0,
    kDXF = 1,
    kBinaryDXF = 2,
    kZAZ = 3, // the product's own format
    kDWF = 4, // DWF written
    kDWT = 5,
    kSHP = 6,
    kDWS = 7,
    kCOLLADA = 8,
    kMechanicalDWG = 12
  };
  using ZazVersion = int;

  // A record of a new drawing (type -1) with the given name.
  static CVyFileDataPtr Create(const CVyString& name = CVyString());
  static CVyFileDataPtr Create(const CVyFileData& source);
  // The next name of a new drawing: "Drawing1.dwg", "Drawing2.dwg", ...
  static CVyString GetAutoName();

  ~CVyFileData() override;

  virtual void Assign(const CVyFileData& source);

  // The full path as given (for a drawing never saved: its automatic name).
  CVyString GetFileName() const;
  void SetFileName(const CVyString& name);
  // The same full path, under the name other callers use.
  CVyString GetFilePath() const { return GetFileName(); }
  void SetFilePath(const CVyString& path) { SetFileName(path); }
  // What the user sees: the path with native separators, unless set (cloud files).
  CVyString GetDisplayPath() const;
  // The same text where it is kept, for a caller that only reads it; null where the path has to
  // be converted first (GetDisplayPath converts it).
  const CVyString* DisplayPathInPlace() const;
  void SetDisplayPath(const CVyString& path);

  int GetFileType() const;
  void SetFileType(int type);
  OdDb::DwgVersion GetDwgVersion() const;
  void SetDwgVersion(OdDb::DwgVersion version);
  ZazVersion GetZazVersion() const;
  void SetZazVersion(ZazVersion version);

  bool IsReadOnly() const;
  void SetReadOnly(bool readOnly);
  // A plain save of this drawing goes through save-as.
  bool IsSaveAs() const;
  void SetSaveAs(bool saveAs);

  // Cloud metadata: "file" → map of "_id", "filename", "allowLocalReferences"; "placeholder".
  void SetPropertyMap(const QVariantMap& properties);
  QVariantMap GetPropertyMap() const;
  bool IsCloud() const;
  void SetCloud(bool cloud);
  // A cloud drawing not stored in a file of its own yet.
  bool IsNotYetStored() const;
  void SetNotYetStored(bool notYetStored);
  // Never saved to a file (type -1).
  bool IsNew() const;

  // true takes this program's edit lock of the file, false gives it back. Taking fails for a
  // read-only record, for a file that does not exist and while another process holds the lock.
  // Taking it for another name gives back the lock of the old one.
  bool Lock(bool lock);
  // This record holds the lock.
  bool IsLocked() const;
  // Another program instance (or user) has the file locked for editing.
  bool IsLockedElsewhere() const;

protected:
  CVyFileData();

private:
  struct Data;
  Data* d;
  unsigned long long m_lockTicket = 0;
};

// The kernel's file data; every record Create makes is one.
class COREKERNEL_EXPORT CVyFileDataImpl : public CVyFileData
{
public:
  static CVyFileDataImpl* From(CVyFileData* data) { return static_cast<CVyFileDataImpl*>(data); }
  void Assign(const CVyFileData& source) override;
  // The template a new drawing was made from.
  void SetTemplateFileName(const CVyString& name);
  CVyString GetTemplateFileName() const;

protected:
  CVyFileDataImpl() = default;

private:
  CVyString m_templateFileName;
};
