#pragma once

#include <string>
#include <vector>

#include "DbEntity.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"

// One group of a class's own data as a drawing file holds it: the code, the value as UTF-8 text
// (numbers as the file wrote them, so that each keeps its kind and its digits), and for groups
// that point at objects (330-369, 390-399, 480-481) the object they name.
struct OdDbKeptGroup
{
  int code = 0;
  std::string value;
  OdDbObjectId id;
};
using OdDbKeptGroups = std::vector<OdDbKeptGroup>;

// Whether a group code names an object (its value is a handle that follows the object).
ODSDK_EXPORT bool oddbIsReferenceCode(int code);

// The filing of the classes whose own data is kept group by group: everything after the common
// object (and entity) groups, subclass markers included, in file order. The values the class
// offers through its own members are read from and written to these groups, so a round trip
// through a file leaves every group as it was, and the references among them are reported to
// the filers that follow ids (cloning, wblock, the audit). Read from a file without subclass
// markers (R12), the markers of the current form are added.
template <class Base>
class ODSDK_EXPORT OdDbKeptGroupsT : public Base
{
public:
  const OdDbKeptGroups& keptGroups() const;
  void setKeptGroups(OdDbKeptGroups groups);

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

  // The subclass markers a file without them implies, by the class and its flags (group 70).
  virtual std::vector<const char*> impliedMarkers(int flags) const;

protected:
  // Text groups 1 and 3 hold paragraph text (line breaks are written as paragraph codes).
  virtual bool paragraphText() const { return false; }
  // The index of the first group of the code after the marker (any marker: null), or -1.
  int findGroup(int code, const char* marker = nullptr, int from = 0) const;
  // The indexes of every group of the code after the marker, in one pass over the groups.
  std::vector<int> findGroups(int code, const char* marker = nullptr) const;
  // The point whose x group is at the index (the y and z groups follow; a missing z is 0), and
  // the real at the index.
  OdGePoint3d pointAt(int index) const;
  double realAt(int index, double fallback) const;
  OdString groupString(int code, const char* marker = nullptr) const;
  double groupDouble(int code, double fallback, const char* marker = nullptr) const;
  OdInt64 groupInt(int code, OdInt64 fallback, const char* marker = nullptr) const;
  // The point of x group code (the y and z groups follow; a missing z is 0).
  OdGePoint3d groupPoint(int code, const char* marker = nullptr, int from = 0) const;
  OdGeVector3d groupVector(int code, const OdGeVector3d& fallback, const char* marker = nullptr) const;
  // Sets the value of an existing group, or adds the group at the end of the marker's groups.
  void setGroupText(int code, const std::string& value, const char* marker = nullptr);
  void setGroupDouble(int code, double value, const char* marker = nullptr);
  void setGroupInt(int code, OdInt64 value, const char* marker = nullptr);
  void setGroupPoint(int code, const OdGePoint3d& value, const char* marker = nullptr);
  OdDbKeptGroups& groupsForWrite();

private:
  OdDbKeptGroups m_groups;
};

extern template class OdDbKeptGroupsT<OdDbObject>;
extern template class OdDbKeptGroupsT<OdDbEntity>;

using OdDbKeptGroupsEntity = OdDbKeptGroupsT<OdDbEntity>;
using OdDbKeptGroupsObject = OdDbKeptGroupsT<OdDbObject>;

// The kept groups of an object of one of those classes, or null.
ODSDK_EXPORT const OdDbKeptGroups* oddbKeptGroupsOf(const OdDbObject* obj);

// Formats a real as a drawing file writes it: the shortest text that reads back the same value.
ODSDK_EXPORT std::string oddbFormatReal(double value);
