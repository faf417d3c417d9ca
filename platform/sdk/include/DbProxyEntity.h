#pragma once

#include "DbKeptGroups.h"

// An entity of a class the program that wrote the file had no application for: its picture and
// data as groups, kept for the application that knows it.
class ODSDK_EXPORT OdDbProxyEntity : public OdDbKeptGroupsEntity
{
  ODRX_DECLARE_MEMBERS(OdDbProxyEntity);

public:
  OdDbProxyEntity();
  // The original class's number in the file's classes (group 91).
  int originalClassId() const;
  // The picture (groups 92 and 310 of the common entity groups) is kept with the data.
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
};

// The object form of the same.
class ODSDK_EXPORT OdDbProxyObject : public OdDbKeptGroupsObject
{
  ODRX_DECLARE_MEMBERS(OdDbProxyObject);

public:
  OdDbProxyObject();
  int originalClassId() const;
};

using OdDbProxyEntityPtr = OdSmartPtr<OdDbProxyEntity>;
using OdDbProxyObjectPtr = OdSmartPtr<OdDbProxyObject>;
