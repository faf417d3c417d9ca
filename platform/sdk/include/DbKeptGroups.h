#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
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
// Groups as a list to build or edit.
using OdDbKeptGroups = std::vector<OdDbKeptGroup>;

// A group as an object keeps it: its value stands in the object's store (valid while the store
// is unchanged), and ends in a null character.
struct OdDbKeptGroupView
{
  int code = 0;
  std::string_view value;
  OdDbObjectId id;
  explicit operator OdDbKeptGroup() const { return OdDbKeptGroup{code, std::string(value), id}; }
};

// The groups an object keeps, in one block: codes, values and the ids of the groups that name
// objects. A plan's drawing keeps hundreds of thousands of groups; a list of them, each with a
// string of its own, took four times the room. Only groups that name objects (oddbIsReferenceCode)
// hold an id. Changed as a whole: edits go through a list (list()) set back.
class ODSDK_EXPORT OdDbKeptGroupStore
{
public:
  OdDbKeptGroupStore() = default;
  OdDbKeptGroupStore(const OdDbKeptGroups& groups);
  OdDbKeptGroupStore(const OdDbKeptGroupStore& other);
  OdDbKeptGroupStore(OdDbKeptGroupStore&& other) noexcept : m_block(other.m_block) { other.m_block = nullptr; }
  OdDbKeptGroupStore& operator=(const OdDbKeptGroupStore& other);
  OdDbKeptGroupStore& operator=(OdDbKeptGroupStore&& other) noexcept;
  ~OdDbKeptGroupStore();

  std::size_t size() const { return m_block ? header()->count : 0; }
  bool empty() const { return size() == 0; }
  int code(std::size_t k) const { return codes()[k]; }
  std::string_view value(std::size_t k) const
  {
    const std::uint32_t from = k ? endOf(k - 1) + 1 : 0;
    return std::string_view(text() + from, endOf(k) - from);
  }
  // The value as a C string (values end in a null character).
  const char* c_str(std::size_t k) const { return text() + (k ? endOf(k - 1) + 1 : 0); }
  // The id of the group (null for a group that names no object); a walk over the groups that
  // come before it.
  OdDbObjectId id(std::size_t k) const;
  OdDbKeptGroupView operator[](std::size_t k) const { return OdDbKeptGroupView{code(k), value(k), id(k)}; }
  OdDbKeptGroupView front() const { return (*this)[0]; }
  OdDbKeptGroupView back() const { return (*this)[size() - 1]; }
  // The bytes of the block (for the memory a drawing holds).
  std::size_t bytes() const;

  class const_iterator
  {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = OdDbKeptGroupView;
    using difference_type = std::ptrdiff_t;
    using pointer = const OdDbKeptGroupView*;
    using reference = OdDbKeptGroupView;
    const_iterator() = default;
    const_iterator(const OdDbKeptGroupStore* store, std::size_t k, std::size_t ids)
      : m_store(store), m_k(k), m_ids(ids)
    {}
    OdDbKeptGroupView operator*() const;
    const_iterator& operator++();
    const_iterator operator++(int)
    {
      const_iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(const const_iterator& other) const { return m_k == other.m_k; }
    bool operator!=(const const_iterator& other) const { return m_k != other.m_k; }
    std::size_t index() const { return m_k; }

  private:
    const OdDbKeptGroupStore* m_store = nullptr;
    std::size_t m_k = 0;
    std::size_t m_ids = 0; // the groups before m_k that hold an id
  };
  const_iterator begin() const { return const_iterator(this, 0, 0); }
  const_iterator end() const { return const_iterator(this, size(), 0); }

  // The groups as a list, to edit.
  OdDbKeptGroups list() const;

  // Gathers groups one by one and makes a store of them in one step (a reader's scratch: kept
  // for its next object).
  class ODSDK_EXPORT Builder
  {
  public:
    void add(int code, std::string_view value, const OdDbObjectId& id = OdDbObjectId());
    std::size_t size() const { return m_codes.size(); }
    bool empty() const { return m_codes.empty(); }
    int code(std::size_t k) const { return m_codes[k]; }
    // The store of the groups added since the last one was made.
    OdDbKeptGroupStore take();
    void clear();

  private:
    std::vector<std::int16_t> m_codes;
    std::vector<std::uint32_t> m_ends;
    std::vector<OdDbObjectId> m_ids;
    std::string m_text;
  };

private:
  // The block: this header, where each value ends, the codes, the values (each with a null
  // after it), then at the next 8 bytes the ids of the groups that name objects.
  struct Header
  {
    std::uint32_t count;
    std::uint32_t text; // the values' bytes, nulls included; kWide: ends of 4 bytes (past 64 KiB), else 2
  };
  static constexpr std::uint32_t kWide = 0x80000000u;
  static OdDbKeptGroupStore make(std::size_t count, std::size_t ids, std::size_t text);
  const Header* header() const { return reinterpret_cast<const Header*>(m_block); }
  bool wide() const { return (header()->text & kWide) != 0; }
  std::size_t textBytes() const { return header()->text & ~kWide; }
  char* ends() const { return m_block + sizeof(Header); }
  std::uint32_t endOf(std::size_t k) const
  {
    return wide() ? reinterpret_cast<const std::uint32_t*>(ends())[k] : reinterpret_cast<const std::uint16_t*>(ends())[k];
  }
  const std::int16_t* codes() const
  {
    return reinterpret_cast<const std::int16_t*>(ends() + header()->count * (wide() ? 4 : 2));
  }
  const char* text() const { return reinterpret_cast<const char*>(codes() + header()->count); }
  static std::size_t idsAt(std::size_t count, bool wide, std::size_t text)
  {
    return (sizeof(Header) + count * ((wide ? 4 : 2) + 2) + text + 7) & ~std::size_t(7);
  }
  const OdDbObjectId* idList() const
  {
    return reinterpret_cast<const OdDbObjectId*>(m_block + idsAt(header()->count, wide(), textBytes()));
  }
  char* m_block = nullptr;
};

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
  const OdDbKeptGroupStore& keptGroups() const;
  void setKeptGroups(const OdDbKeptGroups& groups);
  void setKeptGroups(OdDbKeptGroupStore groups);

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
  // Sets the value of the group at the index (its id for a group that names an object).
  void setGroupValueAt(int index, const std::string& value, const OdDbObjectId& id = OdDbObjectId());

private:
  OdDbKeptGroupStore m_groups;
};

extern template class OdDbKeptGroupsT<OdDbObject>;
extern template class OdDbKeptGroupsT<OdDbEntity>;

using OdDbKeptGroupsEntity = OdDbKeptGroupsT<OdDbEntity>;
using OdDbKeptGroupsObject = OdDbKeptGroupsT<OdDbObject>;

// The kept groups of an object of one of those classes, or null.
ODSDK_EXPORT const OdDbKeptGroupStore* oddbKeptGroupsOf(const OdDbObject* obj);

// Formats a real as a drawing file writes it: the shortest text that reads back the same value.
ODSDK_EXPORT std::string oddbFormatReal(double value);
