// Filing of the classes whose own data is kept group by group (DbKeptGroups.h).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <type_traits>

#include "DbCurve.h"
#include "DbKeptGroups.h"
#include "DxfCode.h"
#include "DxfFileFiler.h"
#include "OdError.h"

namespace
{
// Codes that belong to the entity's common part when no subclass marker separates them from the
// class's own. dxfInFields asks this only for the marker-free form and only before the first
// marker, because after a marker the same code, such as 330 or 62, may be the class's own.
bool isCommonEntityGroup(int code)
{
  switch (code) {
  case 5:
  case 6:
  case 8:
  case 48:
  case 60:
  case 62:
  case 67:
  case 105:
  case 284:
  case 330:
  case 370:
  case 420:
  case 430:
  case 440:
    return true;
  default:
    return false;
  }
}

// Writes a handle as DXF does, in uppercase hexadecimal without leading zeros: 255 gives FF and 0
// gives 0. Sixteen digits and the terminator fit the buffer with room to spare.
std::string hexOf(OdUInt64 h)
{
  char buf[24];
  std::snprintf(buf, sizeof(buf), "%llX", static_cast<unsigned long long>(h));
  return buf;
}

// Two digits for each byte, high half first, so the byte 0x3A becomes 3A and the text is twice as
// long as the data. Empty data gives an empty string.
std::string hexOf(const OdBinaryData& data)
{
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  s.reserve(data.size() * 2);
  for (OdUInt8 b : data) {
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

// Text that does not parse, and values that parse to infinity or NaN, both give the fallback, so
// callers get a finite number whenever their fallback is finite.
double realOf(std::string_view text, double fallback)
{
  double v = 0.0;
  return oddxf::InFiler::parseDouble(text, v) && std::isfinite(v) ? v : fallback;
}

// Tries the text as an integer first, which keeps all 64 bits exact, and only then as a real whose
// fraction is cut off: 3.7 gives 3.
OdInt64 intOf(std::string_view text, OdInt64 fallback)
{
  std::int64_t v = 0;
  if (oddxf::InFiler::parseInt(text, v))
    return v;
  double d = 0.0;
  // The limit lies just under 2 to the power 63, about 9.223e18, because converting a larger
  // double to a 64-bit integer is undefined.
  if (oddxf::InFiler::parseDouble(text, d) && std::isfinite(d) && std::fabs(d) < 9.2e18)
    return static_cast<OdInt64>(d);
  return fallback;
}

// Writes the kept groups to a filer that takes values by kind (not a file): points as one item.
void writeTyped(OdDbDxfFiler* f, const OdDbKeptGroupStore& groups, std::size_t& k)
{
  // The index is the caller's own loop variable. It is left on the last group used, so that the
  // caller's increment goes on to the next unread one.
  const OdDbKeptGroupView g = groups[k];
  switch (OdDxfCode::_getType(g.code)) {
  case OdDxfCode::Point: {
    OdGePoint3d p(realOf(g.value, 0.0), 0.0, 0.0);
    // For a point at code 10 this takes a directly following 20 as y, and the next test a 30 as z.
    // Each is optional: a missing one stays 0 and its place is not skipped, so 10 followed by 40
    // consumes one group only.
    if (k + 1 < groups.size() && groups.code(k + 1) == g.code + 10)
      p.y = realOf(groups.value(++k), 0.0);
    if (k + 1 < groups.size() && groups.code(k + 1) == g.code + 20)
      p.z = realOf(groups.value(++k), 0.0);
    f->wrPoint3d(g.code, p);
    break;
  }
  case OdDxfCode::Double:
  case OdDxfCode::Angle:
    f->wrDouble(g.code, realOf(g.value, 0.0));
    break;
  case OdDxfCode::Bool:
    f->wrBool(g.code, intOf(g.value, 0) != 0);
    break;
  case OdDxfCode::Integer8:
    f->wrInt8(g.code, static_cast<OdInt8>(intOf(g.value, 0)));
    break;
  case OdDxfCode::Integer16:
    f->wrInt16(g.code, static_cast<OdInt16>(intOf(g.value, 0)));
    break;
  case OdDxfCode::Integer32:
    f->wrInt32(g.code, static_cast<OdInt32>(intOf(g.value, 0)));
    break;
  case OdDxfCode::Integer64:
    f->wrInt64(g.code, intOf(g.value, 0));
    break;
  default:
    if (oddbIsReferenceCode(g.code))
      f->wrObjectId(g.code, g.id);
    else
      f->wrString(g.code, OdString(std::string(g.value)));
    break;
  }
}
} // namespace

// The block is copied with memcpy and freed without running destructors, which is valid only while
// an id has no copy or destruction logic of its own.
static_assert(std::is_trivially_copyable<OdDbObjectId>::value, "ids are copied as bytes");

// Allocates one block for everything: the header, the arrays located by the accessors, and the ids
// at the end. Only the header is filled in, so a caller must write every code, end, text byte and
// id before the store is used. The text count includes one terminator for each value.
OdDbKeptGroupStore OdDbKeptGroupStore::make(std::size_t count, std::size_t ids, std::size_t text)
{
  // The text length shares its word with the kWide flag, so it has to stay below that bit. There
  // can be no more ids than groups, since a group has one at most.
  if (count >= kWide || ids > count || text >= kWide)
    throw std::length_error("kept groups past 2 GB");
  OdDbKeptGroupStore store;
  // No groups means no block at all; a null m_block is the empty store, and the other members test
  // for it.
  if (!count)
    return store;
  // Ends are kept in 16 bits while the text allows it, in 32 bits beyond. With 65535 bytes of text
  // the last end is 65534, before its terminator, and still fits.
  const bool wide = text > 0xFFFF;
  const std::size_t bytes = idsAt(count, wide, text) + ids * sizeof(OdDbObjectId);
  store.m_block = static_cast<char*>(::operator new(bytes));
  Header* h = reinterpret_cast<Header*>(store.m_block);
  h->count = static_cast<std::uint32_t>(count);
  h->text = static_cast<std::uint32_t>(text) | (wide ? kWide : 0);
  return store;
}

// Goes over the list twice, first to measure and then to fill, so that the block is allocated once
// at its exact size. The values AB and C take 5 bytes with their terminators, and their ends are 2
// and 4.
OdDbKeptGroupStore::OdDbKeptGroupStore(const OdDbKeptGroups& groups)
{
  std::size_t ids = 0, text = 0;
  for (const OdDbKeptGroup& g : groups) {
    ids += oddbIsReferenceCode(g.code);
    text += g.value.size() + 1;
  }
  OdDbKeptGroupStore made = make(groups.size(), ids, text);
  if (!made.m_block)
    return;
  // Ids are packed: only groups with a reference code have one. The writing order here is what
  // id() and the iterator count on when they find an id by the number of reference codes before
  // it.
  OdDbObjectId* idOut = const_cast<OdDbObjectId*>(made.idList());
  char* const endOut = made.ends();
  const bool wide = made.wide();
  std::size_t n = 0;
  std::int16_t* codeOut = const_cast<std::int16_t*>(made.codes());
  char* textOut = const_cast<char*>(made.text());
  std::uint32_t at = 0;
  for (const OdDbKeptGroup& g : groups) {
    if (oddbIsReferenceCode(g.code))
      *idOut++ = g.id;
    *codeOut++ = static_cast<std::int16_t>(g.code);
    std::memcpy(textOut + at, g.value.data(), g.value.size());
    // The end is recorded before the terminator is added, so a value's length leaves the
    // terminator out, and the next value starts one byte after this end.
    at += static_cast<std::uint32_t>(g.value.size());
    if (wide)
      reinterpret_cast<std::uint32_t*>(endOut)[n++] = at;
    else
      reinterpret_cast<std::uint16_t*>(endOut)[n++] = static_cast<std::uint16_t>(at);
    textOut[at++] = '\0';
  }
  // The block changes owner here. Without clearing the temporary's pointer its destructor would
  // free the block this store now uses.
  m_block = made.m_block;
  made.m_block = nullptr;
}

// The number of ids is not stored, so it is counted from the codes. The result must equal the size
// make() allocated, because the copy constructor copies this many bytes.
std::size_t OdDbKeptGroupStore::bytes() const
{
  if (!m_block)
    return 0;
  std::size_t ids = 0;
  for (std::size_t k = 0, n = size(); k < n; ++k)
    ids += oddbIsReferenceCode(codes()[k]);
  return idsAt(size(), wide(), textBytes()) + ids * sizeof(OdDbObjectId);
}

// One allocation and one byte copy serve for all the arrays, as the block is addressed by offsets
// from its start.
OdDbKeptGroupStore::OdDbKeptGroupStore(const OdDbKeptGroupStore& other)
{
  if (!other.m_block)
    return;
  const std::size_t n = other.bytes();
  m_block = static_cast<char*>(::operator new(n));
  std::memcpy(m_block, other.m_block, n);
}

// The copy is finished before the old block is released, so if the allocation throws, this store
// still holds its groups.
OdDbKeptGroupStore& OdDbKeptGroupStore::operator=(const OdDbKeptGroupStore& other)
{
  if (this != &other)
    *this = OdDbKeptGroupStore(other);
  return *this;
}

// Releases the present block before taking the other, which leaves the source empty. The self test
// is needed: without it the block would be freed and then kept.
OdDbKeptGroupStore& OdDbKeptGroupStore::operator=(OdDbKeptGroupStore&& other) noexcept
{
  if (this != &other) {
    ::operator delete(m_block);
    m_block = other.m_block;
    other.m_block = nullptr;
  }
  return *this;
}

OdDbKeptGroupStore::~OdDbKeptGroupStore() { ::operator delete(m_block); }

// Finds the id by counting the reference codes before k. For the codes 70, 330, 40, 340 the id of
// group 3 has rank 1. The scan grows with k, so walking a whole store is better done with the
// iterator, which carries the count along.
OdDbObjectId OdDbKeptGroupStore::id(std::size_t k) const
{
  const int c = code(k);
  if (!oddbIsReferenceCode(c))
    return OdDbObjectId();
  std::size_t rank = 0;
  const std::int16_t* all = codes();
  for (std::size_t j = 0; j < k; ++j)
    rank += oddbIsReferenceCode(all[j]);
  return idList()[rank];
}

// The id position is meaningful only when the current group is a reference; for other groups it
// already points at the next reference's id, so a null id is given instead.
OdDbKeptGroupView OdDbKeptGroupStore::const_iterator::operator*() const
{
  const int c = m_store->code(m_k);
  return OdDbKeptGroupView{c, m_store->value(m_k), oddbIsReferenceCode(c) ? m_store->idList()[m_ids] : OdDbObjectId()};
}

// The group being left decides whether an id was used up, so the count has to be advanced before
// the index is.
OdDbKeptGroupStore::const_iterator& OdDbKeptGroupStore::const_iterator::operator++()
{
  m_ids += oddbIsReferenceCode(m_store->code(m_k));
  ++m_k;
  return *this;
}

// Gives a separate list that can be edited. Changes reach the object only when a new store is
// built from it, as the setters below do.
OdDbKeptGroups OdDbKeptGroupStore::list() const
{
  OdDbKeptGroups out;
  out.reserve(size());
  for (const OdDbKeptGroupView g : *this)
    out.push_back(OdDbKeptGroup(g));
  return out;
}

// Gathers the groups in the layout the block will have: the end first, then the terminator. An id
// passed with a code that is not a reference is dropped, since the packed id array has no place
// for it.
void OdDbKeptGroupStore::Builder::add(int code, std::string_view value, const OdDbObjectId& id)
{
  m_codes.push_back(static_cast<std::int16_t>(code));
  if (oddbIsReferenceCode(code))
    m_ids.push_back(id);
  m_text.append(value.data(), value.size());
  if (m_text.size() >= kWide)
    throw std::length_error("kept groups past 2 GB");
  m_ends.push_back(static_cast<std::uint32_t>(m_text.size()));
  m_text.push_back('\0');
}

// Emptying the vectors keeps their room, so the next object read on the same thread mostly
// allocates nothing.
void OdDbKeptGroupStore::Builder::clear()
{
  m_codes.clear();
  m_ends.clear();
  m_ids.clear();
  m_text.clear();
  // A large object's room is not held for the next: the reader's threads live on after the read.
  if (m_text.capacity() > (std::size_t(64) << 10) || m_codes.capacity() > 4096)
    *this = Builder();
}

// Packs what was gathered into a block of exact size and leaves the builder empty for the next
// object. Anything wanted from the builder has to be read before this call.
OdDbKeptGroupStore OdDbKeptGroupStore::Builder::take()
{
  OdDbKeptGroupStore made = make(m_codes.size(), m_ids.size(), m_text.size());
  if (made.m_block) {
    std::copy(m_ids.begin(), m_ids.end(), const_cast<OdDbObjectId*>(made.idList()));
    if (made.wide())
      std::memcpy(made.ends(), m_ends.data(), m_ends.size() * sizeof(std::uint32_t));
    else
      std::transform(m_ends.begin(), m_ends.end(), reinterpret_cast<std::uint16_t*>(made.ends()),
                     [](std::uint32_t e) { return static_cast<std::uint16_t>(e); });
    std::memcpy(const_cast<std::int16_t*>(made.codes()), m_codes.data(), m_codes.size() * sizeof(std::int16_t));
    std::memcpy(const_cast<char*>(made.text()), m_text.data(), m_text.size());
  }
  clear();
  return made;
}

// Decides which groups have an id in the store and in the DWG stream. Codes from 370 to 389 lie
// between the ranges and are plain values. The packing, the rank counts and both DWG methods rely
// on the same answer, so a code added here changes the stream's layout too.
bool oddbIsReferenceCode(int code)
{
  return (code >= 330 && code <= 369) || (code >= 390 && code <= 399) || code == 480 || code == 481;
}

// The three instances of the template are unrelated types, so each is tried in turn. An object
// that keeps no groups gives null, and so does a null pointer, on which dynamic_cast yields null.
const OdDbKeptGroupStore* oddbKeptGroupsOf(const OdDbObject* obj)
{
  if (auto* e = dynamic_cast<const OdDbKeptGroupsT<OdDbEntity>*>(obj))
    return &e->keptGroups();
  if (auto* c = dynamic_cast<const OdDbKeptGroupsT<OdDbCurve>*>(obj))
    return &c->keptGroups();
  if (auto* o = dynamic_cast<const OdDbKeptGroupsT<OdDbObject>*>(obj))
    return &o->keptGroups();
  return nullptr;
}

// The groups are moved into the first type that matches. False means that the object keeps no
// groups and that those passed in are discarded.
bool oddbSetKeptGroupsOf(OdDbObject* obj, OdDbKeptGroupStore groups)
{
  if (auto* e = dynamic_cast<OdDbKeptGroupsT<OdDbEntity>*>(obj))
    e->setKeptGroups(std::move(groups));
  else if (auto* c = dynamic_cast<OdDbKeptGroupsT<OdDbCurve>*>(obj))
    c->setKeptGroups(std::move(groups));
  else if (auto* o = dynamic_cast<OdDbKeptGroupsT<OdDbObject>*>(obj))
    o->setKeptGroups(std::move(groups));
  else
    return false;
  return true;
}

// Gives the shortest text that reads back as the same double. The value 25 fails with one digit
// (2e+01), succeeds with two and gets a point, 25.0; 100 already succeeds with one digit and stays
// 1e+02.
std::string oddbFormatReal(double value)
{
  if (!std::isfinite(value))
    value = 0.0;
  // Handled apart so that negative zero is written without its sign.
  if (value == 0.0)
    return "0.0";
  char buf[40];
  // Seventeen significant digits are enough for any double, so the loop ends with a text that
  // reads back exactly.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof(buf), "%.*g", digits, value);
    if (std::strtod(buf, nullptr) == value)
      break;
  }
  std::string s(buf);
  if (s.find_first_of(".eEn") == std::string::npos)
    s += ".0";
  return s;
}

template <class Base>
const OdDbKeptGroupStore& OdDbKeptGroupsT<Base>::keptGroups() const
{
  this->assertReadEnabled();
  return m_groups;
}

template <class Base>
void OdDbKeptGroupsT<Base>::setKeptGroups(const OdDbKeptGroups& groups)
{
  this->assertWriteEnabled();
  m_groups = OdDbKeptGroupStore(groups);
}

template <class Base>
void OdDbKeptGroupsT<Base>::setKeptGroups(OdDbKeptGroupStore groups)
{
  this->assertWriteEnabled();
  m_groups = std::move(groups);
}

// Replaces the value and id of one group and keeps its code. An index outside the list changes
// nothing. The store cannot be edited in place, so each call unpacks and rebuilds it; many changes
// are cheaper made on one list.
template <class Base>
void OdDbKeptGroupsT<Base>::setGroupValueAt(int index, const std::string& value, const OdDbObjectId& id)
{
  this->assertWriteEnabled();
  if (index < 0 || static_cast<std::size_t>(index) >= m_groups.size())
    return;
  OdDbKeptGroups groups = m_groups.list();
  groups[static_cast<std::size_t>(index)].value = value;
  groups[static_cast<std::size_t>(index)].id = id;
  m_groups = OdDbKeptGroupStore(groups);
}

template <class Base>
std::vector<const char*> OdDbKeptGroupsT<Base>::impliedMarkers(int) const
{
  // The classes of one part of their own: groups given without it (an entity list of the R12
  // form) belong to it, or the file written holds the class without its part.
  static const std::pair<const wchar_t*, const char*> kOwnParts[] = {
    {L"OdDbMText", "AcDbMText"},   {L"OdDbLeader", "AcDbLeader"},   {L"OdDbMPolygon", "AcDbMPolygon"},
    {L"OdDbXline", "AcDbXline"},   {L"OdDbRay", "AcDbRay"},         {L"OdDbHatch", "AcDbHatch"},
    {L"OdDbSpline", "AcDbSpline"}, {L"OdDbEllipse", "AcDbEllipse"}, {L"OdDbMline", "AcDbMline"},
  };
  // The name is that of the object's actual class, so a class derived from one in the table under
  // another name gets no marker from it.
  const OdString name = this->isA()->name();
  for (const auto& [cls, part] : kOwnParts)
    if (name == cls)
      return {part};
  return {};
}

// Reads what dwgOutFields writes: the count, then for each group its code, its text and, for
// reference codes only, an id. The kind of id must be chosen by the same ranges on both sides; 340
// to 349, 390 to 399, 480 and 481 fall through to hard pointers.
template <class Base>
OdResult OdDbKeptGroupsT<Base>::dwgInFields(OdDbDwgFiler* pFiler)
{
  Base::dwgInFields(pFiler);
  const OdInt32 count = pFiler->rdInt32();
  // The count comes from the stream: groups are added as they are read, never reserved.
  OdDbKeptGroupStore::Builder groups;
  for (OdInt32 i = 0; i < count; ++i) {
    const int code = pFiler->rdInt16();
    const std::string value = pFiler->rdString().toUtf8();
    OdDbObjectId id;
    if (oddbIsReferenceCode(code)) {
      if (code >= 330 && code <= 339)
        id = pFiler->rdSoftPointerId();
      else if (code >= 350 && code <= 359)
        id = pFiler->rdSoftOwnershipId();
      else if (code >= 360 && code <= 369)
        id = pFiler->rdHardOwnershipId();
      else
        id = pFiler->rdHardPointerId();
    }
    groups.add(code, value, id);
  }
  m_groups = groups.take();
  return eOk;
}

// The text is written even for a reference, since a group whose id is null still has its original
// text to give back on a DXF write.
template <class Base>
void OdDbKeptGroupsT<Base>::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  Base::dwgOutFields(pFiler);
  pFiler->wrInt32(static_cast<OdInt32>(m_groups.size()));
  for (const OdDbKeptGroupView g : m_groups) {
    pFiler->wrInt16(static_cast<OdInt16>(g.code));
    pFiler->wrString(OdString(std::string(g.value)));
    if (!oddbIsReferenceCode(g.code))
      continue;
    // Each reference as what it is, so that cloning and the audit follow it.
    if (g.code >= 330 && g.code <= 339)
      pFiler->wrSoftPointerId(g.id);
    else if (g.code >= 350 && g.code <= 359)
      pFiler->wrSoftOwnershipId(g.id);
    else if (g.code >= 360 && g.code <= 369)
      pFiler->wrHardOwnershipId(g.id);
    else
      pFiler->wrHardPointerId(g.id);
  }
}

// Takes over every group the base class left, as text. A DXF file gives its raw text, which is
// checked but not reformatted; other filers give typed values that are turned into the same text
// form. At the end, an entity whose groups came without a marker in front is given one where the
// class has it or the groups contain it.
template <class Base>
OdResult OdDbKeptGroupsT<Base>::dxfInFields(OdDbDxfFiler* pFiler)
{
  const OdResult res = Base::dxfInFields(pFiler);
  if (res != eOk)
    return res;
  const bool entity = this->isKindOf(OdDbEntity::desc());
  oddxf::InFiler* in = dynamic_cast<oddxf::InFiler*>(pFiler);
  // Without subclass markers (R12) the common groups stand among the class's own: the entity has
  // taken them, so they are passed over here.
  bool oldForm = false;
  // Looks one group ahead and puts it back, so that the loop below still sees it. Anything but a
  // marker in this place means the form without markers.
  if (entity && !pFiler->atEOF() && !pFiler->atExtendedData()) {
    oldForm = pFiler->nextItem() != 100;
    pFiler->pushBackItem();
  }
  // The groups gather in this thread's scratch and are kept in one block: a plan's drawing keeps
  // hundreds of thousands.
  thread_local OdDbKeptGroupStore::Builder scratch;
  // Empties the scratch on every way out, a thrown read error included, so that one object's
  // groups cannot turn up in the next one read on this thread.
  struct Scratch
  {
    OdDbKeptGroupStore::Builder& b;
    ~Scratch() { b.clear(); }
  } held{scratch};
  OdDbKeptGroupStore::Builder& groups = scratch;
  int pointY = 0; // the y group a point's x group asks for next
  bool inBraces = false;
  bool marker = false;
  // Holds the first group 70, which is handed to impliedMarkers for classes whose markers depend
  // on it; later groups 70 are ignored.
  int flags = 0;
  bool flagsSeen = false;
  std::string value;
  // Every part is the class's: another filer (an entity list) that ends at each subclass marker
  // reads on to the object's end.
  auto atEnd = [&] { return (in ? pFiler->atEOF() : pFiler->atEndOfObject()) || pFiler->atExtendedData(); };
  while (!atEnd()) {
    int code = pFiler->nextItem();
    // Only up to the first marker: from there on the part is known, and a code such as 62 or 330
    // is the class's own and has to be kept.
    if (oldForm && !marker && isCommonEntityGroup(code))
      continue;
    OdDbObjectId id;
    if (in) {
      value = in->currentRawText();
      if (!in->keepable(code, value))
        continue;
      if (!oddxf::checkRawValue(code, value))
        in->failHere(OdString(L"the value \"") + OdString(value.substr(0, 40)) + L"\" of group " +
                     OdString(std::to_string(code)) + L" is not of its kind");
      // Nothing may stand between a point's x and y: after 11 the next kept group has to be 21. A
      // z is not demanded, so flat points pass.
      if (pointY && code != pointY)
        in->failHere(OdString(L"group ") + OdString(std::to_string(pointY)) + L" expected after group " +
                     OdString(std::to_string(pointY - 10)));
      pointY = OdDxfCode::_getType(code) == OdDxfCode::Point ? code + 10 : 0;
      // Opening and closing groups must alternate. An opening one inside another fails, as does a
      // closing one with none open, and the closing text has to be exactly one brace.
      if (code == 102) {
        const bool open = !value.empty() && value[0] == '{';
        if (open == inBraces || (!open && value != "}"))
          in->failHere(L"an application group (102) that does not open or close one");
        inBraces = open;
      }
      // The id is read in addition to the text, which is kept as well; dxfOutFields falls back on
      // the text when the id is null.
      if (oddbIsReferenceCode(code))
        id = in->rdObjectId();
    } else {
      switch (OdDxfCode::_getType(code)) {
      case OdDxfCode::Point: {
        OdGePoint3d p;
        pFiler->rdPoint3d(p);
        groups.add(code, oddbFormatReal(p.x));
        groups.add(code + 10, oddbFormatReal(p.y));
        // The first two coordinates are already added; the code is moved on so that the common add
        // below stores z. A point at 10 becomes the groups 10, 20 and 30, as a file has them.
        code += 20;
        value = oddbFormatReal(p.z);
        break;
      }
      case OdDxfCode::Double:
      case OdDxfCode::Angle:
        value = oddbFormatReal(pFiler->rdDouble());
        break;
      case OdDxfCode::Bool:
      case OdDxfCode::Integer8:
      case OdDxfCode::Integer16:
      case OdDxfCode::Integer32:
      case OdDxfCode::Integer64:
        value = std::to_string(pFiler->rdInt64());
        break;
      case OdDxfCode::BinaryChunk: {
        OdBinaryData data;
        pFiler->rdBinaryChunk(data);
        value = hexOf(data);
        break;
      }
      default:
        if (oddbIsReferenceCode(code)) {
          id = pFiler->rdObjectId();
          value = hexOf(id.getHandle().value());
        } else {
          value = pFiler->rdString().toUtf8();
        }
        break;
      }
    }
    if (code == 100)
      marker = true;
    if (code == 70 && !flagsSeen) {
      flags = static_cast<int>(intOf(value, 0));
      flagsSeen = true;
    }
    groups.add(code, value, id);
  }
  // The check in the loop needs a following group, so an object that ends right after an x is
  // caught here.
  if (in && pointY)
    in->failHere(OdString(L"group ") + OdString(std::to_string(pointY)) + L" expected after group " +
                 OdString(std::to_string(pointY - 10)));
  if (in && inBraces)
    in->failHere(L"an application group (102) without its end");
  // Has to be looked up before take(), which empties the builder.
  const bool frontMarker = !groups.empty() && groups.code(0) == 100;
  m_groups = groups.take();
  if (!oldForm || frontMarker)
    return eOk;
  // The class's own groups that stand before any marker (R12's form, with markers further on or
  // none) need the class's marker in front: written right after the AcDbEntity part without one,
  // the next read would take them for that part's and drop them.
  const std::vector<const char*> implied = impliedMarkers(flags);
  OdDbKeptGroups list = m_groups.list();
  if (implied.empty() && marker) {
    // A class without a marker to give them: they join the first part the groups name.
    const auto first = std::find_if(list.begin(), list.end(), [](const OdDbKeptGroup& g) { return g.code == 100; });
    // Moves the first marker to the front and keeps the order of the rest: 40, 10, 100, 70 becomes
    // 100, 40, 10, 70. The search cannot come back empty, because marker is set only when a group
    // 100 was added.
    std::rotate(list.begin(), first, first + 1);
  } else {
    // With nothing implied and no marker present, this leaves the list as it was.
    OdDbKeptGroups withMarkers;
    withMarkers.reserve(list.size() + implied.size());
    for (const char* m : implied)
      withMarkers.push_back(OdDbKeptGroup{100, m, OdDbObjectId()});
    withMarkers.insert(withMarkers.end(), list.begin(), list.end());
    list.swap(withMarkers);
  }
  m_groups = OdDbKeptGroupStore(list);
  return eOk;
}

// A filer that is not a file gets typed values, with a point's coordinates joined into one item. A
// file gets the kept text back, except that a reference with an id is written from the id, so that
// it follows the object's present handle.
template <class Base>
void OdDbKeptGroupsT<Base>::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  Base::dxfOutFields(pFiler);
  oddxf::OutFiler* out = dynamic_cast<oddxf::OutFiler*>(pFiler);
  const bool paragraphs = paragraphText();
  if (!out) {
    for (std::size_t k = 0; k < m_groups.size(); ++k)
      writeTyped(pFiler, m_groups, k);
    return;
  }
  for (const OdDbKeptGroupView g : m_groups) {
    if (oddbIsReferenceCode(g.code) && !g.id.isNull())
      pFiler->wrObjectId(g.code, g.id);
    else
      out->wrRawText(g.code, g.value, paragraphs && (g.code == 1 || g.code == 3));
  }
}

// Gives the index of the first matching group at or after from, or -1. With a marker, only groups
// under a marker of that text count, and the markers themselves are not matched; without one, the
// whole list is searched, markers included.
template <class Base>
int OdDbKeptGroupsT<Base>::findGroup(int code, const char* marker, int from) const
{
  this->assertReadEnabled();
  bool inMarker = marker == nullptr;
  // Starts at 0 even when from is larger, since the marker that governs a later group may stand
  // before from.
  for (int k = 0; k < static_cast<int>(m_groups.size()); ++k) {
    const int c = m_groups.code(static_cast<std::size_t>(k));
    if (c == 100 && marker) {
      inMarker = m_groups.value(static_cast<std::size_t>(k)) == marker;
      continue;
    }
    if (k >= from && inMarker && c == code)
      return k;
  }
  return -1;
}

// Follows findGroup's rules for markers and gives the indices in file order. They hold only until
// the groups are next changed by an insertion.
template <class Base>
std::vector<int> OdDbKeptGroupsT<Base>::findGroups(int code, const char* marker) const
{
  this->assertReadEnabled();
  std::vector<int> out;
  bool inMarker = marker == nullptr;
  for (int k = 0; k < static_cast<int>(m_groups.size()); ++k) {
    const int c = m_groups.code(static_cast<std::size_t>(k));
    if (c == 100 && marker) {
      inMarker = m_groups.value(static_cast<std::size_t>(k)) == marker;
      continue;
    }
    if (inMarker && c == code)
      out.push_back(k);
  }
  return out;
}

template <class Base>
OdString OdDbKeptGroupsT<Base>::groupString(int code, const char* marker) const
{
  const int k = findGroup(code, marker);
  return k < 0 ? OdString() : OdString(std::string(m_groups.value(static_cast<std::size_t>(k))));
}

// The fallback serves both for a missing group and for one whose text is not a finite number.
template <class Base>
double OdDbKeptGroupsT<Base>::groupDouble(int code, double fallback, const char* marker) const
{
  const int k = findGroup(code, marker);
  return k < 0 ? fallback : realOf(m_groups.value(static_cast<std::size_t>(k)), fallback);
}

template <class Base>
OdInt64 OdDbKeptGroupsT<Base>::groupInt(int code, OdInt64 fallback, const char* marker) const
{
  const int k = findGroup(code, marker);
  return k < 0 ? fallback : intOf(m_groups.value(static_cast<std::size_t>(k)), fallback);
}

// A missing group gives the origin, just as a stored origin does; a caller that must tell them
// apart asks findGroup first.
template <class Base>
OdGePoint3d OdDbKeptGroupsT<Base>::groupPoint(int code, const char* marker, int from) const
{
  const int k = findGroup(code, marker, from);
  return k < 0 ? OdGePoint3d() : pointAt(k);
}

// Reads y and z only if they directly follow, at code + 10 and code + 20. The position moves on
// only when y is there, so 10 followed by 30 gives y as 0 and still reads z.
template <class Base>
OdGePoint3d OdDbKeptGroupsT<Base>::pointAt(int index) const
{
  if (index < 0 || static_cast<std::size_t>(index) >= m_groups.size())
    return OdGePoint3d();
  const int code = m_groups.code(static_cast<std::size_t>(index));
  OdGePoint3d p(realOf(m_groups.value(static_cast<std::size_t>(index)), 0.0), 0.0, 0.0);
  std::size_t j = static_cast<std::size_t>(index) + 1;
  if (j < m_groups.size() && m_groups.code(j) == code + 10)
    p.y = realOf(m_groups.value(j++), 0.0);
  if (j < m_groups.size() && m_groups.code(j) == code + 20)
    p.z = realOf(m_groups.value(j), 0.0);
  return p;
}

template <class Base>
double OdDbKeptGroupsT<Base>::realAt(int index, double fallback) const
{
  if (index < 0 || static_cast<std::size_t>(index) >= m_groups.size())
    return fallback;
  return realOf(m_groups.value(static_cast<std::size_t>(index)), fallback);
}

// The fallback is used only when the x group is absent; a vector with y or z missing gets 0 for
// them.
template <class Base>
OdGeVector3d OdDbKeptGroupsT<Base>::groupVector(int code, const OdGeVector3d& fallback,
                                                const char* marker) const
{
  if (findGroup(code, marker) < 0)
    return fallback;
  const OdGePoint3d p = groupPoint(code, marker);
  return OdGeVector3d(p.x, p.y, p.z);
}

// Changes the first matching group, or adds one inside the marker's part so that a reader assigns
// it to the right class.
template <class Base>
void OdDbKeptGroupsT<Base>::setGroupText(int code, const std::string& value, const char* marker)
{
  this->assertWriteEnabled();
  const int k = findGroup(code, marker);
  OdDbKeptGroups groups = m_groups.list();
  if (k >= 0) {
    groups[static_cast<std::size_t>(k)].value = value;
    m_groups = OdDbKeptGroupStore(groups);
    return;
  }
  // A new group goes at the end of its marker's groups (or at the end).
  std::size_t at = groups.size();
  if (marker) {
    bool inMarker = false;
    // Finds the next marker after the wanted one and inserts before it. For 100 A, 70, 100 B, 40,
    // a new group for A goes to index 2. If A is the last part, the end of the list is already the
    // right place.
    for (std::size_t j = 0; j < groups.size(); ++j) {
      if (groups[j].code == 100) {
        if (inMarker) {
          at = j;
          break;
        }
        inMarker = groups[j].value == marker;
      }
    }
    // The marker is nowhere in the list, so its part is started at the end and the new group
    // follows it.
    if (!inMarker && at == groups.size()) {
      groups.push_back(OdDbKeptGroup{100, marker, OdDbObjectId()});
      at = groups.size();
    }
  }
  groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(at), OdDbKeptGroup{code, value, OdDbObjectId()});
  m_groups = OdDbKeptGroupStore(groups);
}

template <class Base>
void OdDbKeptGroupsT<Base>::setGroupDouble(int code, double value, const char* marker)
{
  setGroupText(code, oddbFormatReal(value), marker);
}

template <class Base>
void OdDbKeptGroupsT<Base>::setGroupInt(int code, OdInt64 value, const char* marker)
{
  setGroupText(code, std::to_string(value), marker);
}

// Keeps the coordinates next to each other, which pointAt and the check on reading both depend on.
template <class Base>
void OdDbKeptGroupsT<Base>::setGroupPoint(int code, const OdGePoint3d& value, const char* marker)
{
  int k = findGroup(code, marker);
  if (k < 0) {
    setGroupDouble(code, value.x, marker);
    // The index is looked up again because setGroupDouble may have put x in the middle of the list
    // or added a marker before it.
    k = findGroup(code, marker);
    OdDbKeptGroups groups = m_groups.list();
    const auto at = groups.begin() + k + 1;
    groups.insert(at, {OdDbKeptGroup{code + 10, oddbFormatReal(value.y), OdDbObjectId()},
                       OdDbKeptGroup{code + 20, oddbFormatReal(value.z), OdDbObjectId()}});
    m_groups = OdDbKeptGroupStore(groups);
    return;
  }
  this->assertWriteEnabled();
  OdDbKeptGroups groups = m_groups.list();
  std::size_t j = static_cast<std::size_t>(k);
  groups[j++].value = oddbFormatReal(value.x);
  if (j < groups.size() && groups[j].code == code + 10)
    groups[j++].value = oddbFormatReal(value.y);
  else
    groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(j++),
                  OdDbKeptGroup{code + 10, oddbFormatReal(value.y), OdDbObjectId()});
  // A z is added only when it is not zero, so a point kept as 10 and 20 stays flat when set to (1,
  // 2, 0). An existing z is overwritten even with 0.
  if (j < groups.size() && groups[j].code == code + 20)
    groups[j].value = oddbFormatReal(value.z);
  else if (value.z != 0.0)
    groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(j),
                  OdDbKeptGroup{code + 20, oddbFormatReal(value.z), OdDbObjectId()});
  m_groups = OdDbKeptGroupStore(groups);
}

// The member definitions stand in this source file, so a further base class needs its own line
// here or its users will not link.
template class OdDbKeptGroupsT<OdDbObject>;
template class OdDbKeptGroupsT<OdDbEntity>;
template class OdDbKeptGroupsT<OdDbCurve>;

// ---------------------------------------------------------------------------------------------
// The insert repeated in rows and columns: the block reference's groups and its own four.
#include "DbMInsertBlock.h"

// Reads the object twice: the block reference first, then a second pass over the same stretch for
// the grid's counts and spacings. That needs a filer that can seek, so with another kind the four
// fields stay as they were.
OdResult OdDbMInsertBlock::dxfInFields(OdDbDxfFiler* pFiler)
{
  oddxf::InFiler* in = dynamic_cast<oddxf::InFiler*>(pFiler);
  const OdUInt64 start = in ? in->tell() : 0;
  const OdResult res = OdDbBlockReference::dxfInFields(pFiler);
  if (res != eOk || !in)
    return res;
  // The reference has read its groups; the counts and spacings are read from the same groups.
  const OdUInt64 end = in->tell();
  in->seek(static_cast<OdInt64>(start), OdDb::kSeekFromStart);
  // The end of the first pass bounds the second, so nothing after the reference's groups is
  // mistaken for a count.
  while (!in->atEOF() && !in->atExtendedData() && in->tell() < end) {
    switch (in->nextItem()) {
    case 70:
      // A count of zero or less is read as 1, so the insert has at least one column; the rows are
      // treated alike.
      m_columns = static_cast<OdUInt16>(std::max<OdInt16>(1, in->rdInt16()));
      break;
    case 71:
      m_rows = static_cast<OdUInt16>(std::max<OdInt16>(1, in->rdInt16()));
      break;
    case 44:
      m_columnSpacing = in->rdDouble();
      break;
    case 45:
      m_rowSpacing = in->rdDouble();
      break;
    default:
      break;
    }
  }
  // Puts the reader back where the base class left it, so whoever reads on does not meet the same
  // groups again.
  in->seek(static_cast<OdInt64>(end), OdDb::kSeekFromStart);
  return eOk;
}

void OdDbMInsertBlock::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbBlockReference::dxfOutFields(pFiler);
  // Columns go with 70 and 44, rows with 71 and 45, matching the cases in dxfInFields.
  pFiler->wrInt16Opt(70, static_cast<OdInt16>(m_columns), 1);
  pFiler->wrInt16Opt(71, static_cast<OdInt16>(m_rows), 1);
  pFiler->wrDoubleOpt(44, m_columnSpacing, 0.0);
  pFiler->wrDoubleOpt(45, m_rowSpacing, 0.0);
}

// ---------------------------------------------------------------------------------------------
// A proxy's picture stands among the common entity groups; the entity does not model it, so the
// proxy keeps it in front of its own groups, where it is written back (still among the common
// groups: no marker comes between).
#include "DbProxyEntity.h"

// The kept groups are read first; a second pass then picks groups 92 and 310 out of the AcDbEntity
// part and puts them in front. The order matters, because the base class replaces the kept groups
// as a whole.
OdResult OdDbProxyEntity::dxfInFields(OdDbDxfFiler* pFiler)
{
  oddxf::InFiler* in = dynamic_cast<oddxf::InFiler*>(pFiler);
  const OdUInt64 start = in ? in->tell() : 0;
  const OdResult res = OdDbKeptGroupsEntity::dxfInFields(pFiler);
  if (res != eOk || !in)
    return res;
  const OdUInt64 end = in->tell();
  in->seek(static_cast<OdInt64>(start), OdDb::kSeekFromStart);
  OdDbKeptGroups picture;
  bool common = false;
  while (!in->atEOF() && !in->atExtendedData() && in->tell() < end) {
    const int code = in->nextItem();
    if (code == 100) {
      // The next marker ends the common part. Groups 92 and 310 after it belong to the proxy's own
      // data and were kept by the first pass.
      if (common)
        break;
      common = in->rdString() == L"AcDbEntity";
      continue;
    }
    if (!common || (code != 92 && code != 310))
      continue;
    OdDbKeptGroup g{code, in->currentRawText(), OdDbObjectId()};
    // These groups did not go through the base class's check, so their text is checked here before
    // it is kept.
    if (!oddxf::checkRawValue(code, g.value))
      in->failHere(L"a proxy's picture with a value that is not of its kind");
    picture.push_back(std::move(g));
  }
  in->seek(static_cast<OdInt64>(end), OdDb::kSeekFromStart);
  // Without a picture the store is left alone, which saves unpacking and rebuilding it.
  if (!picture.empty()) {
    OdDbKeptGroups groups = keptGroups().list();
    groups.insert(groups.begin(), picture.begin(), picture.end());
    setKeptGroups(groups);
  }
  return eOk;
}
