#pragma once

#include <memory>

#include "DbObject.h"

namespace oddbdxf
{
struct FileGroups;
}

// A link of table cells to outside data (a spreadsheet's range, say): the adapter that reads it,
// the connection string that names it, the tooltip, options and the objects that show it. Data
// links live in the drawing's data link dictionary under their names.
class ODSDK_EXPORT OdDbDataLink : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(OdDbDataLink);

public:
  enum UpdateOption
  {
    kUpdateOptionNone = 0,
    kUpdateOptionSkipFormat = 0x20000,
    kUpdateOptionUpdateRowHeight = 0x40000,
    kUpdateOptionUpdateColumnWidth = 0x80000,
    kUpdateOptionAllowSourceUpdate = 0x100000
  };

  OdDbDataLink();

  OdString name() const;
  OdString description() const;
  void setDescription(const OdString& description);
  OdString getToolTip() const;
  void setToolTip(const OdString& toolTip);
  OdString dataAdapterId() const;
  void setDataAdapterId(const OdString& adapterId);
  OdString connectionString() const;
  void setConnectionString(const OdString& connection);
  int option() const;
  void setOption(int option);
  int updateOption() const;
  void setUpdateOption(int option);
  // Which way the data flows (OdDb::UpdateDirection: 1 from the source to the table) and how
  // its path is kept (OdDb::PathOption: 1 absolute, 2 relative, 3 none).
  int updateDirection() const;
  void setUpdateDirection(int direction);
  int pathOption() const;
  void setPathOption(int option);

  // The objects (tables) that show the link.
  OdUInt32 getTargets(OdDbObjectIdArray& targetIds) const;
  void addTarget(const OdDbObjectId& targetId);
  void removeTarget(const OdDbObjectId& targetId);
  void setTargets(const OdDbObjectIdArray& targetIds);

  void subOpen(OdDb::OpenMode mode) override;
  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

private:
  OdString m_description;
  OdString m_toolTip;
  OdString m_adapterId;
  OdString m_connection;
  int m_option = 0;
  int m_updateOption = kUpdateOptionSkipFormat;
  int m_direction = 1;
  int m_pathOption = 1;
  OdDbObjectIdArray m_targets;
  // The file's own groups of what was read, until the object is opened for write.
  std::shared_ptr<oddbdxf::FileGroups> m_fileGroups;
};

using OdDbDataLinkPtr = OdSmartPtr<OdDbDataLink>;

// The data links of a drawing, in its dictionary "ACAD_DATALINK".
class ODSDK_EXPORT OdDbDataLinkManager
{
public:
  explicit OdDbDataLinkManager(OdDbDatabase* pDb) : m_db(pDb) {}
  // A new link under a name not in use (eDuplicateKey otherwise; an empty name eInvalidInput).
  OdDbObjectId createDataLink(const OdString& adapterId, const OdString& name, const OdString& description,
                              const OdString& connectionString);
  OdDbObjectId getDataLink(const OdString& name) const;
  OdUInt32 dataLinkCount() const;
  OdUInt32 getDataLink(OdDbObjectIdArray& dataLinkIds) const;
  // Erases the link; tables showing it keep their cells, no longer linked.
  OdResult removeDataLink(const OdDbObjectId& dataLinkId);
  OdDbObjectId dictionaryId(bool createIfNotFound) const;

private:
  OdDbDatabase* m_db;
};
