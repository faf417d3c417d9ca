#pragma once

// One description of a class's own fields serves all four filings: DWG in and out (copies,
// undo) and DXF out and in under the class's subclass marker. A class lists its fields in a
// fixed order through the visitor; lists go as a count, then their items.
#include <vector>

#include "DbDxfFiler.h"
#include "DbFiler.h"
#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "OdString.h"

class AECFields
{
public:
  virtual ~AECFields() = default;
  // DXF codes: reals 40-48, 140-149, 460-469; integers 90-99, 450-459; flags 290-299; texts
  // 1-9, 300-309; references 330-369; points 10-18.
  virtual void real(int code, double& value) = 0;
  virtual void integer(int code, int& value) = 0;
  virtual void flag(int code, bool& value) = 0;
  virtual void text(int code, OdString& value) = 0;
  virtual void id(int code, OdDbObjectId& value) = 0;
  virtual void point(int code, OdGePoint3d& value) = 0;
  // The count of a list; false for a count read back that cannot be right (the filing fails).
  virtual bool count(int code, int& n) = 0;
  virtual bool reading() const = 0;
  // The binary form (DWG, undo and copies) writes every field; DXF may leave out a trailing empty list.
  virtual bool binary() const { return false; }
  bool failed = false;

protected:
  // The items all lists of one reading may make together: a damaged count, or counts nested in
  // each other's items, cannot make more objects than that.
  bool take(int& n)
  {
    if (n > m_budget) {
      n = 0;
      failed = true;
      return false;
    }
    m_budget -= n;
    return true;
  }
  long long m_budget = 1 << 20;
};

// The four filers over a class's field list; Fn is called with an AECFields&.
namespace AECFiling
{
constexpr int kMaxItems = 1 << 20;

template <class Fn>
void dwgOut(OdDbDwgFiler* filer, Fn fields);
template <class Fn>
OdResult dwgIn(OdDbDwgFiler* filer, Fn fields);
template <class Fn>
void dxfOut(OdDbDxfFiler* filer, const OdChar* marker, Fn fields);
template <class Fn>
OdResult dxfIn(OdDbDxfFiler* filer, const OdChar* marker, Fn fields);

class DwgOut : public AECFields
{
public:
  explicit DwgOut(OdDbDwgFiler* f) : m_f(f) {}
  void real(int, double& v) override { m_f->wrDouble(v); }
  void integer(int, int& v) override { m_f->wrInt32(v); }
  void flag(int, bool& v) override { m_f->wrBool(v); }
  void text(int, OdString& v) override { m_f->wrString(v); }
  void id(int, OdDbObjectId& v) override { m_f->wrSoftPointerId(v); }
  void point(int, OdGePoint3d& v) override { m_f->wrPoint3d(v); }
  bool count(int, int& n) override
  {
    m_f->wrInt32(n);
    return true;
  }
  bool reading() const override { return false; }
  bool binary() const override { return true; }

private:
  OdDbDwgFiler* m_f;
};

class DwgIn : public AECFields
{
public:
  explicit DwgIn(OdDbDwgFiler* f) : m_f(f) {}
  void real(int, double& v) override { v = m_f->rdDouble(); }
  void integer(int, int& v) override { v = m_f->rdInt32(); }
  void flag(int, bool& v) override { v = m_f->rdBool(); }
  void text(int, OdString& v) override { v = m_f->rdString(); }
  void id(int, OdDbObjectId& v) override { v = m_f->rdSoftPointerId(); }
  void point(int, OdGePoint3d& v) override { v = m_f->rdPoint3d(); }
  bool count(int, int& n) override
  {
    n = m_f->rdInt32();
    if (n < 0 || n > kMaxItems) {
      n = 0;
      failed = true;
      return false;
    }
    return take(n);
  }
  bool reading() const override { return true; }
  bool binary() const override { return true; }

private:
  OdDbDwgFiler* m_f;
};

class DxfOut : public AECFields
{
public:
  explicit DxfOut(OdDbDxfFiler* f) : m_f(f) {}
  void real(int code, double& v) override { m_f->wrDouble(code, v); }
  void integer(int code, int& v) override { m_f->wrInt32(code, v); }
  void flag(int code, bool& v) override { m_f->wrBool(code, v); }
  void text(int code, OdString& v) override { m_f->wrString(code, v); }
  // Null references are left out: a handle of 0 means nothing to a reader, and the field keeps
  // its null when read.
  void id(int code, OdDbObjectId& v) override
  {
    if (!v.isNull())
      m_f->wrObjectId(code, v);
  }
  void point(int code, OdGePoint3d& v) override { m_f->wrPoint3d(code, v); }
  bool count(int code, int& n) override
  {
    m_f->wrInt32(code, n);
    return true;
  }
  bool reading() const override { return false; }

private:
  OdDbDxfFiler* m_f;
};

// Takes the groups in the order the fields list them; a field whose group is not next keeps
// the value it had, so a file of an older or newer form still reads what it holds.
class DxfIn : public AECFields
{
public:
  struct Group
  {
    int code = 0;
    double number = 0.0;
    OdString string;
    OdDbObjectId ref;
    OdGePoint3d point;
  };
  // A list item written takes a group at least: the part's groups bound its items.
  explicit DxfIn(std::vector<Group> groups) : m_groups(std::move(groups))
  {
    m_budget = (long long)m_groups.size();
  }
  void real(int code, double& v) override
  {
    if (at(code))
      v = m_groups[m_pos++].number;
  }
  void integer(int code, int& v) override
  {
    if (at(code))
      v = static_cast<int>(m_groups[m_pos++].number);
  }
  void flag(int code, bool& v) override
  {
    if (at(code))
      v = m_groups[m_pos++].number != 0.0;
  }
  void text(int code, OdString& v) override
  {
    if (at(code))
      v = m_groups[m_pos++].string;
  }
  void id(int code, OdDbObjectId& v) override
  {
    if (at(code))
      v = m_groups[m_pos++].ref;
  }
  void point(int code, OdGePoint3d& v) override
  {
    if (at(code))
      v = m_groups[m_pos++].point;
  }
  bool count(int code, int& n) override
  {
    if (!at(code)) {
      n = 0;
      return true;
    }
    const double value = m_groups[m_pos++].number;
    if (value < 0 || value > kMaxItems) {
      n = 0;
      failed = true;
      return false;
    }
    n = static_cast<int>(value);
    return take(n);
  }
  bool reading() const override { return true; }

  static std::vector<Group> read(OdDbDxfFiler* filer)
  {
    std::vector<Group> groups;
    while (!filer->atEOF() && !filer->atExtendedData() && !filer->atEndOfObject()) {
      Group g;
      g.code = filer->nextItem();
      if (g.code == 100) {
        filer->pushBackItem();
        break;
      }
      const int c = g.code;
      if ((c >= 10 && c <= 18))
        filer->rdPoint3d(g.point);
      else if ((c >= 40 && c <= 48) || (c >= 140 && c <= 149) || (c >= 460 && c <= 469))
        g.number = filer->rdDouble();
      else if ((c >= 90 && c <= 99) || (c >= 450 && c <= 459))
        g.number = filer->rdInt32();
      else if (c >= 290 && c <= 299)
        g.number = filer->rdBool() ? 1.0 : 0.0;
      else if ((c >= 1 && c <= 9) || (c >= 300 && c <= 309))
        g.string = filer->rdString();
      else if (c >= 330 && c <= 369)
        g.ref = filer->rdObjectId();
      else
        continue; // not one of ours: passed over
      groups.push_back(g);
    }
    return groups;
  }

private:
  bool at(int code) const { return m_pos < m_groups.size() && m_groups[m_pos].code == code; }
  std::vector<Group> m_groups;
  std::size_t m_pos = 0;
};

template <class Fn>
void dwgOut(OdDbDwgFiler* filer, Fn fields)
{
  DwgOut out(filer);
  fields(out);
}

template <class Fn>
OdResult dwgIn(OdDbDwgFiler* filer, Fn fields)
{
  DwgIn in(filer);
  fields(in);
  return in.failed ? eInvalidInput : eOk;
}

template <class Fn>
void dxfOut(OdDbDxfFiler* filer, const OdChar* marker, Fn fields)
{
  filer->wrSubclassMarker(marker);
  DxfOut out(filer);
  fields(out);
}

template <class Fn>
OdResult dxfIn(OdDbDxfFiler* filer, const OdChar* marker, Fn fields)
{
  if (!filer->atSubclassData(marker))
    return eBadDxfSequence;
  DxfIn in(DxfIn::read(filer));
  fields(in);
  return in.failed ? eInvalidInput : eOk;
}
} // namespace AECFiling

// The four filing overrides of a class whose own fields are listed by `void fields(AECFields&)`.
#define AEC_FILED_BY_FIELDS(ClassName, ParentClass, Marker)                                              \
  OdResult ClassName::dwgInFields(OdDbDwgFiler* filer)                                                   \
  {                                                                                                      \
    OdResult res = ParentClass::dwgInFields(filer);                                                      \
    if (res != eOk)                                                                                      \
      return res;                                                                                        \
    return AECFiling::dwgIn(filer, [this](AECFields& f) { fields(f); });                                 \
  }                                                                                                      \
  void ClassName::dwgOutFields(OdDbDwgFiler* filer) const                                                \
  {                                                                                                      \
    ParentClass::dwgOutFields(filer);                                                                    \
    AECFiling::dwgOut(filer, [this](AECFields& f) { const_cast<ClassName*>(this)->fields(f); });         \
  }                                                                                                      \
  OdResult ClassName::dxfInFields(OdDbDxfFiler* filer)                                                   \
  {                                                                                                      \
    OdResult res = ParentClass::dxfInFields(filer);                                                      \
    if (res != eOk)                                                                                      \
      return res;                                                                                        \
    return AECFiling::dxfIn(filer, Marker, [this](AECFields& f) { fields(f); });                         \
  }                                                                                                      \
  void ClassName::dxfOutFields(OdDbDxfFiler* filer) const                                                \
  {                                                                                                      \
    ParentClass::dxfOutFields(filer);                                                                    \
    AECFiling::dxfOut(filer, Marker, [this](AECFields& f) { const_cast<ClassName*>(this)->fields(f); }); \
  }
