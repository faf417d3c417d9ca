#pragma once

// The DXF file filers: groups read from a file (text or binary) and the text writer.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>
#include <sys/mman.h>

#include "../rx/DefaultInitAllocator.h"
#include "../values/OdThreads.h"
#include "DbDxfFiler.h"
#include "DbKeptGroups.h"
#include "OdCodePage.h"

struct OdDbDxfExtra;
class OdStreamBuf;

namespace oddxf
{
// One group: its code and the span of its value text in the store's text. Kept small: a large
// drawing has millions of them. Codes are 16-bit in every form of the file; a value of kLong
// bytes or more keeps its length in the store's list of long values (GroupStore::length).
struct Group
{
  static constexpr std::uint16_t kLong = 0xFFFF;
  std::int16_t code;
  std::uint16_t len; // the value's length, or kLong
  std::uint32_t off;
};
static_assert(sizeof(Group) == 8, "a group is 8 bytes");

// The lengths of values of Group::kLong bytes or more, by their offset, in the order of offsets.
class LongValues
{
public:
  // A group of the code and the value's span; a long value's length is noted here.
  Group group(int code, std::size_t off, std::size_t len)
  {
    if (len >= Group::kLong)
      note(static_cast<std::uint32_t>(off), static_cast<std::uint32_t>(len));
    return Group{static_cast<std::int16_t>(code),
                 static_cast<std::uint16_t>(len >= Group::kLong ? Group::kLong : len),
                 static_cast<std::uint32_t>(off)};
  }
  void note(std::uint32_t off, std::uint32_t len);
  std::uint32_t lengthAt(std::uint32_t off) const;
  void append(const LongValues& other)
  {
    for (const auto& v : other.m_values)
      note(v.first, v.second);
  }
  void clear() { std::vector<std::pair<std::uint32_t, std::uint32_t>>().swap(m_values); }

private:
  std::vector<std::pair<std::uint32_t, std::uint32_t>> m_values;
};

constexpr std::size_t kLargeStorage = std::size_t(16) << 20;
// Text and groups a large read is done with go back to the system in pieces of this size.
constexpr std::size_t kGiveBackStep = std::size_t(1) << 20;

// Storage written in full by its maker right after it is sized: not zeroed first.
template <class T>
struct Uninitialised : OdDefaultInitAllocator<T, Uninitialised>
{
  Uninitialised() = default;
  template <class U>
  Uninitialised(const Uninitialised<U>&) noexcept
  {}
  // Large storage (a large file's groups) in pages of 2 MB where the system has them, as its text.
  T* allocate(std::size_t n)
  {
    if (n > std::size_t(-1) / sizeof(T))
      throw std::bad_alloc();
    void* p = nullptr;
    const std::size_t bytes = n * sizeof(T);
    if (bytes >= kLargeStorage ? posix_memalign(&p, kLargeStorage / 8, bytes) != 0
                               : !(p = std::malloc(bytes ? bytes : 1)))
      throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    if (bytes >= kLargeStorage)
      madvise(p, bytes & ~(kLargeStorage / 8 - 1), MADV_HUGEPAGE);
#endif
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t) noexcept { std::free(p); }
};

// The text of a file, or the values of a binary file written out as text. A file's bytes are read
// over the whole block at once: that block is not zeroed first.
class TextBytes
{
public:
  TextBytes() = default;
  TextBytes(std::string&& text) : m_text(std::move(text)) {}
  // n bytes for the caller to fill.
  static TextBytes uninitialised(std::size_t n)
  {
    TextBytes b;
    if (n >= kLargeStorage) {
      // A large file's text in pages of 2 MB where the system has them: far fewer faults as it
      // is read in, each of which holds up every thread of the reader.
      void* p = nullptr;
      if (posix_memalign(&p, kLargeStorage / 8, n) == 0) {
        b.m_raw.reset(static_cast<char*>(p));
        b.m_rawSize = n;
#ifdef MADV_HUGEPAGE
        madvise(p, n & ~(kLargeStorage / 8 - 1), MADV_HUGEPAGE);
#endif
        return b;
      }
    }
    if (n) {
      b.m_raw.reset(static_cast<char*>(std::malloc(n)));
      if (!b.m_raw)
        throw std::bad_alloc();
      b.m_rawSize = n;
    }
    return b;
  }
  const char* data() const { return m_raw ? m_raw.get() : m_text.data(); }
  char* data() { return m_raw ? m_raw.get() : &m_text[0]; }
  std::size_t size() const { return m_raw ? m_rawSize : m_text.size(); }
  bool empty() const { return size() == 0; }
  char operator[](std::size_t i) const { return data()[i]; }
  char back() const { return data()[size() - 1]; }
  bool startsWith(std::string_view s) const
  {
    return size() >= s.size() && std::memcmp(data(), s.data(), s.size()) == 0;
  }

private:
  struct Free
  {
    void operator()(char* p) const { std::free(p); }
  };
  std::string m_text;
  std::unique_ptr<char, Free> m_raw;
  std::size_t m_rawSize = 0;
};

// What splitting a large text file on threads notes of its groups on the way, so that the reader
// need not look through them all again: the highest handle (groups 5 and 105) and where the 0
// groups stand, and of those the ones that end entities (ENDSEC, EOF and SECTION). Only while
// the groups stand as split (valid).
struct GroupIndex
{
  bool valid = false;
  std::uint64_t handleTop = 0; // below 2^62
  std::vector<std::uint32_t> zeros, sectionMarks;
  // The 0 groups whose names may ask for a module to be loaded (they hold "AEC_"): few or none.
  std::vector<std::uint32_t> moduleNames;
  void clear()
  {
    valid = false;
    handleTop = 0;
    std::vector<std::uint32_t>().swap(zeros);
    std::vector<std::uint32_t>().swap(sectionMarks);
    std::vector<std::uint32_t>().swap(moduleNames);
  }
};

// Byte ranges [first, second) given back to the system, in order.
using Stretches = std::vector<std::pair<std::size_t, std::size_t>>;

struct GroupStore
{
  TextBytes text; // the file (text files) or the values written out as text (binary files)
  std::vector<Group, Uninitialised<Group>> groups;
  std::vector<std::uint32_t> offsets; // binary files: the byte offset of each group
  LongValues longValues;
  GroupIndex index;
  bool binary = false;

  std::size_t length(const Group& g) const
  {
    return g.len != Group::kLong ? g.len : longValues.lengthAt(g.off);
  }
  void setLength(Group& g, std::size_t len) { g.len = longValues.group(g.code, g.off, len).len; }
  Group group(int code, std::size_t off, std::size_t len) { return longValues.group(code, off, len); }
  std::string_view value(const Group& g) const { return std::string_view(text.data() + g.off, length(g)); }
  // "line 12" (of the value) or "byte offset 345", for messages.
  OdString where(const Group& g) const;
  // Text read from a file: the pages of text [from, to) that the reader is done with go back to
  // the system while it reads on, and are read back from the file should a message need them.
  // A stretch for each section given back, growing at its end; without reread nothing is given
  // back.
  std::function<void(std::size_t off, char* to, std::size_t n)> reread;
  void releaseText(std::size_t from, std::size_t to);
  void restoreText() const;
  // The same for the groups [from, to) of text read from a file: nothing reads them again but
  // messages, which name a group by its value's offset (whereText).
  void releaseGroups(std::size_t from, std::size_t to);
  OdString whereText(std::size_t off) const;
  void release()
  {
    text = TextBytes();
    decltype(groups)().swap(groups);
    std::vector<std::uint32_t>().swap(offsets);
    longValues.clear();
    index.clear();
    reread = nullptr;
    Stretches().swap(m_released);
    Stretches().swap(m_groupsReleased);
  }

private:
  // Pages may be given back on another thread than the one that reads them back for a message.
  mutable std::mutex m_releaseLock;
  void restoreHeld() const; // restoreText with the lock held
  mutable Stretches m_released;
  Stretches m_groupsReleased; // bytes of groups' storage given back

public:
};

// Splits a file into groups; raises OdError(eBadDxfFile) with the line or byte offset of the fault.
// With cut given, a fault ends the groups instead: those before the object it lies in are kept and
// cut names the fault. With skipped given too, a text file's damaged groups are named there and
// the reading goes on after them where it can.
void tokenize(TextBytes&& bytes, GroupStore& store, OdString* cut = nullptr,
              std::vector<OdString>* skipped = nullptr);

// Recovery: numbers with damaged characters keep the characters of a number (a value with none
// is left as it is, and its object out); handles and owners that are not hexadecimal are left
// out (the object gets a fresh handle, its owner the one it lies in); an object's damaged name or
// subclass marker is read as the one its markers or the nearest common name give. Each mend is
// named in mended.
void mendDamagedValues(GroupStore& store, std::vector<OdString>& mended);
// Recovery: binary data (310-319, 1004) that is not an even count of hexadecimal digits keeps its
// valid part, the digit pairs before the first damaged character (nothing valid: the group goes).
// Each mend is named in mended with the handle of its object.
// previewAlone leaves the preview section's data to its own reader, which leaves a damaged preview
// out whole.
void mendBinaryChunks(GroupStore& store, std::vector<OdString>& mended, bool previewAlone = false);
// The count of leading characters of value that are whole pairs of hexadecimal digits.
std::size_t validHexPrefix(std::string_view value);

// The binary DXF (2000 and later: 16-bit codes) of the text DXF the writer made, group for group.
std::string textToBinary(std::string&& text);

// Raises OdError(eBadDxfFile) with "<where>: <problem>".
[[noreturn]] void fail(const GroupStore& store, const Group& g, const OdString& problem);
[[noreturn]] void failAt(const OdString& where, const OdString& problem);

// Text of a file's value to text: UTF-8 (2007 and later) or the code page. Files before 2007 carry
// the characters their code page lacks as \U+XXXX; later ones hold every character themselves, so
// there the sequence is text. Text files write control characters in caret form (^J a line feed).
OdString decodeText(std::string_view bytes, bool utf8, OdCodePageId codePage, bool caret = false);
} // namespace oddxf

// Replaces the kept groups of an object of a kept class (oddbKeptGroupsOf reads them); false for
// another object.
bool oddbSetKeptGroupsOf(OdDbObject* obj, OdDbKeptGroupStore groups);

namespace oddxf
{
// \U+XXXX escapes as their characters (a name of a table record holds them in every version).
OdString decodeUnicodeEscapes(const OdString& text);
// Whether a group of this code may stand in a file: a code of the format's ranges (0 to 1071,
// those with a kind), not one of the codes only entity lists and requests use.
bool isFileCode(int code);
// Whether a value is one of the lineweights (ByLwDefault, ByBlock, ByLayer, 0 to 211 in hundredths
// of a millimetre): any other, written back, makes other readers refuse the file.
bool isLineWeight(std::int64_t weight);
// Whether a kept value reads as its group code's kind says (a number, a handle, hexadecimal bytes);
// integers written as reals ("1.0") become integers, so that every reader takes them.
bool checkRawValue(int code, std::string& value);
// A value as it stands in the file, in UTF-8 (escapes are left as they are).
std::string rawTextUtf8(std::string_view bytes, bool utf8, OdCodePageId codePage);

// Tables by their DXF names, in the order a file lists them.
enum TableKind
{
  kVportTable,
  kLtypeTable,
  kLayerTable,
  kStyleTable,
  kViewTable,
  kUcsTable,
  kAppidTable,
  kDimstyleTable,
  kBlockRecordTable,
  kTableCount
};

class InFiler;

// What the reader knows while objects read themselves: names of table records to ids.
class ReadContext
{
public:
  virtual ~ReadContext() = default;
  // The id of the record of that name; a missing layer is made, other missing names give null.
  virtual OdDbObjectId recordId(TableKind table, const OdString& name) = 0;
  // The same for the name the filer's current group gives, read as a record's name is (the
  // group counts as read); false leaves it to the caller, who reads the name and asks recordId.
  // A context that meets the same few values over and over answers them as they stand.
  virtual bool recordIdOfCurrent(TableKind, InFiler&, OdDbObjectId&) { return false; }
  // A value an object's reader mended, with where it stands.
  virtual void noteRepair(const OdString&) {}
};

// Reads the groups [begin, end) of one object.
class InFiler : public OdDbDxfFiler
{
public:
  // Held on the stack by the reader and writer: not reference counted.
  void addRef() override {}
  void release() override {}
  InFiler() = default;
  void set(const GroupStore* store, std::size_t begin, std::size_t end)
  {
    m_store = store;
    m_pos = begin;
    m_end = end;
    m_cur = begin;
    m_owner = 0;
    m_lastRead = SIZE_MAX;
    m_pointBegin = m_pointEnd = SIZE_MAX;
    m_unread.clear();
    m_renamedFrom = OdString();
    m_named.clear();
    m_notes.clear();
  }
  // Whether the current group's value has been read (by any rd member).
  bool currentRead() const { return m_lastRead == m_cur; }
  // The current group's value taken as read by a caller that read it as it stands.
  void setCurrentRead() { m_lastRead = m_cur; }
  // Whether the point read last had a z group of its own (a 2D point in the file has none).
  bool lastPointHadZ() const { return m_pointBegin != SIZE_MAX && m_pointEnd == m_pointBegin + 2; }
  // Groups an object's class does not model, kept for it by the reader (table records).
  void keepCurrent();
  OdDbKeptGroups takeUnread() { return std::move(m_unread); }
  // A table record whose name no record may take reads under an allowed one; its name in the
  // file is kept here for the reader, which finds the entities that name it.
  void noteRenamed(const OdString& given) { m_renamedFrom = given; }
  OdString takeRenamedFrom()
  {
    const OdString given = m_renamedFrom;
    m_renamedFrom = OdString();
    return given;
  }
  // A reference that another writer gives by the record's name where a handle belongs (a
  // dimension style's text style in 340, R12's arrow blocks in 5, 6 and 7): the code it stands
  // for and the name, for the reader to resolve once the tables and blocks are in.
  void noteNamedReference(int code, const OdString& name) { m_named.emplace_back(code, name); }
  std::vector<std::pair<int, OdString>> takeNamedReferences() { return std::move(m_named); }
  // What the object's reader mended or left out of its groups, for the audit report. A filer
  // that reads ahead fails instead, so that the reader reads the object again and says it.
  void note(const OdString& what);
  std::vector<OdString> takeNotes() { return std::move(m_notes); }
  // Whether a kept group can be written back as it came: a code of the format's ranges, and a
  // reference that is a handle. Otherwise it is noted and left out (false).
  bool keepable(int code, const std::string& value);
  // The same test without the note, for a reader whose groups are noted where they are kept.
  static bool keepableValue(int code, const std::string& value);
  // The owner an object names (330), kept here: the reader decides where objects belong.
  void setOwnerHandle(std::uint64_t handle) { m_owner = handle; }
  std::uint64_t ownerHandle() const { return m_owner; }
  // Above every handle that objects read by this filer named: a handle of no object of the file
  // is taken by no object made later, which the reference would then name.
  std::uint64_t referencedTop() const { return m_referencedTop; }
  void setDatabase(OdDbDatabase* db) { m_db = db; }
  void setVersion(OdDb::DwgVersion version, OdCodePageId codePage)
  {
    m_version = version;
    m_codePage = codePage;
  }
  void setContext(ReadContext* ctx) { m_ctx = ctx; }
  // A filer that reads ahead of the reader on another thread fails without saying where: its
  // message is never shown (the reader reads the object again), and finding the line would read
  // text the reader may be giving back.
  void setQuiet(bool quiet) { m_quiet = quiet; }
  ReadContext* context() const { return m_ctx; }
  const Group& current() const { return m_store->groups[m_cur]; }
  std::string_view currentValue() const { return m_store->value(current()); }
  // The current value as UTF-8, escapes as they stand: what raw objects keep.
  std::string currentRawText() const;
  std::size_t position() const { return m_pos; }
  // Groups of the object not read yet: a bound on what a count among them may claim.
  std::size_t groupsLeft() const { return m_end > m_pos ? m_end - m_pos : 0; }
  [[noreturn]] void failHere(const OdString& problem) const;
  void noteRepair(const OdString& what) override
  {
    if (m_ctx)
      m_ctx->noteRepair(m_store && m_cur < m_store->groups.size() ? m_store->where(current()) + L": " + what
                                                                  : what);
  }

  OdDbDatabase* database() const override { return m_db; }
  OdDb::DwgVersion dwgVersion() const override { return m_version; }
  OdUInt64 tell() const override { return m_pos; }
  void seek(OdInt64 offset, OdDb::FilerSeekType seekType) override;

  bool atEOF() override { return m_pos >= m_end; }
  bool atEndOfObject() override;
  bool atExtendedData() override;
  bool atSubclassData(const OdString& subClassName) override;
  // The same for a marker of plain ASCII letters, as the classes name theirs, without a string
  // made of it.
  bool atSubclassMarker(const wchar_t* marker);
  int nextItem() override;
  void pushBackItem() override { m_pos = m_cur; }

  OdString rdString() override;
  bool rdBool() override;
  OdInt8 rdInt8() override;
  OdInt16 rdInt16() override;
  OdInt32 rdInt32() override;
  OdInt64 rdInt64() override;
  OdUInt8 rdUInt8() override;
  OdUInt16 rdUInt16() override;
  OdUInt32 rdUInt32() override;
  OdUInt64 rdUInt64() override;
  OdDbHandle rdHandle() override;
  OdDbObjectId rdObjectId() override;
  double rdAngle() override;
  double rdDouble() override;
  void rdPoint2d(OdGePoint2d& point) override;
  void rdPoint3d(OdGePoint3d& point) override;
  void rdVector2d(OdGeVector2d& vector) override;
  void rdVector3d(OdGeVector3d& vector) override;
  void rdScale3d(OdGeScale3d& scale) override;
  void rdBinaryChunk(OdBinaryData& data) override;
  void copyItem(OdDbDxfFiler* pSource) override;

  void wrName(int, const OdString&) override { readOnly(); }
  void wrString(int, const OdString&) override { readOnly(); }
  void wrBool(int, bool) override { readOnly(); }
  void wrInt8(int, OdInt8) override { readOnly(); }
  void wrUInt8(int, OdUInt8) override { readOnly(); }
  void wrInt16(int, OdInt16) override { readOnly(); }
  void wrUInt16(int, OdUInt16) override { readOnly(); }
  void wrInt32(int, OdInt32) override { readOnly(); }
  void wrUInt32(int, OdUInt32) override { readOnly(); }
  void wrInt64(int, OdInt64) override { readOnly(); }
  void wrUInt64(int, OdUInt64) override { readOnly(); }
  void wrHandle(int, const OdDbHandle&) override { readOnly(); }
  void wrObjectId(int, const OdDbObjectId&) override { readOnly(); }
  void wrAngle(int, double, int) override { readOnly(); }
  void wrDouble(int, double, int) override { readOnly(); }
  void wrPoint2d(int, const OdGePoint2d&, int) override { readOnly(); }
  void wrPoint3d(int, const OdGePoint3d&, int) override { readOnly(); }
  void wrVector2d(int, const OdGeVector2d&, int) override { readOnly(); }
  void wrVector3d(int, const OdGeVector3d&, int) override { readOnly(); }
  void wrScale3d(int, const OdGeScale3d&, int) override { readOnly(); }
  void wrBinaryChunk(int, const OdUInt8*, OdUInt32) override { readOnly(); }

  // Value parsers shared with the file reader.
  static bool parseInt(std::string_view text, std::int64_t& value);
  static bool parseDouble(std::string_view text, double& value);
  static bool parseHex(std::string_view text, std::uint64_t& value);

private:
  [[noreturn]] static void readOnly();
  std::int64_t integer(std::int64_t min, std::int64_t max);
  double real();
  // The group after the current one must have the code; it becomes the current one.
  double follower(int code, bool optional, double fallback);

  const GroupStore* m_store = nullptr;
  std::size_t m_pos = 0, m_end = 0, m_cur = 0;
  OdDbDatabase* m_db = nullptr;
  OdDb::DwgVersion m_version = OdDb::kDHL_CURRENT;
  OdCodePageId m_codePage = CP_ANSI_1252;
  ReadContext* m_ctx = nullptr;
  bool m_quiet = false;
  std::uint64_t m_owner = 0;
  std::uint64_t m_referencedTop = 0; // above every handle named so far, for as long as the filer lives
  void keepGroup();
  std::size_t m_lastRead = SIZE_MAX;
  // The groups of the point read last (x to y or z), which are kept together.
  std::size_t m_pointBegin = SIZE_MAX, m_pointEnd = SIZE_MAX;
  OdDbKeptGroups m_unread;
  OdString m_renamedFrom;
  std::vector<std::pair<int, OdString>> m_named;
  std::vector<OdString> m_notes;
};

// Writes text DXF into a byte buffer.
class OutFiler : public OdDbDxfFiler
{
public:
  // Held on the stack by the reader and writer: not reference counted.
  void addRef() override {}
  void release() override {}
  OutFiler(OdDbDatabase* db, OdDb::DwgVersion version, OdCodePageId codePage, int precision);
  ~OutFiler() override;
  OutFiler(const OutFiler&) = delete;
  OutFiler& operator=(const OutFiler&) = delete;
  // The text goes out a block at a time: to the stream when one is set, else into out(). Doubles
  // at the full precision go out in the shortest form that reads back as the same double.
  void setStream(OdStreamBuf* stream);
  // Hands on what the block holds; the last write must be followed by one.
  void flush();
  std::string& out();
  // From here on the stream takes the blocks on a thread of its own while the filer goes on
  // writing (a few blocks at most wait for it); finishBehind hands on the rest, waits for it and
  // gives what the stream failed with. A filer that goes without it drops what waits.
  void writeBehind();
  void finishBehind();
  // Text another filer wrote, as it stands: a large one handed on to the stream whole, not copied.
  void append(std::string&& text);

  // The name of a table record for the groups that name one (layer, linetype, style).
  // (The name stays where it is while the filer lives.)
  const OdString& recordName(const OdDbObjectId& id);
  // A name the caller has at hand, known from now on.
  void knowName(OdUInt64 handle, OdString name) { m_names.emplace(handle, std::move(name)); }
  // Room for n more names.
  void roomForNames(std::size_t n) { m_names.reserve(m_names.size() + n); }
  // A filer that writes on a thread of its own, as this one would: its settings and the names it
  // knows. It opens no record: a name it does not know raises NameUnknown.
  struct NameUnknown
  {};
  void writeAlongside(const OutFiler& main);
  // The name of the drawing's standard text style as the drawing has it (or "Standard"), for the
  // texts that name no style: found once per file, many texts name none.
  const OdString& standardStyleName();
  // What has been written since the last flush is dropped (an object left half-written).
  void dropUnflushed() { m_p = m_block.data(); }
  // Text another filer wrote, as it stands.
  void append(std::string_view text) { put(text.data(), text.size()); }
  // Whether attributes are written after the reference written next: 1 or 0 where the writer has
  // them open at hand, -1 where the reference looks at them itself.
  void setAttributesFollow(int follow) { m_attributesFollow = follow; }
  int attributesFollow() const { return m_attributesFollow; }
  // The paper space block, whose entities are marked with 67.
  void setPaperSpaceHandle(OdUInt64 handle) { m_paper = handle; }
  OdUInt64 paperSpaceHandle() const { return m_paper; }
  // The file names the current sheet's block *Paper_Space; the block holding that name in the
  // drawing takes the current sheet's block's name for the file, so the names stay unique.
  void swapBlockNames(OdUInt64 a, const OdString& nameOfA, OdUInt64 b, const OdString& nameOfB)
  {
    m_swapA = a;
    m_swapB = b;
    m_nameA = nameOfA;
    m_nameB = nameOfB;
  }
  // A block's name as the file gives it.
  OdString blockName(OdUInt64 handle, const OdString& name) const
  {
    return handle && handle == m_swapA ? m_nameB : handle && handle == m_swapB ? m_nameA : name;
  }
  // What the drawing's last read kept that it does not model (table records' groups).
  void setExtra(const OdDbDxfExtra* extra) { m_extra = extra; }
  // Writes the groups kept for the object of the handle, but for as many of each code as the
  // object has written itself since beginObject (a code may stand twice in a record: 70).
  void beginObject()
  {
    // Only the codes written since are set back: a record writes a few dozen of the 1072.
    if (m_written.empty())
      m_written.assign(1072, 0);
    for (int c : m_touched)
      m_written[static_cast<std::size_t>(c)] = 0;
    m_touched.clear();
  }
  void writeKept(OdUInt64 handle);
  // Writes a group whose value is already file text.
  void wrRaw(int groupCode, std::string_view value);
  // Writes a kept value (UTF-8, escapes as they stand) in the file's encoding. Line breaks become
  // paragraph codes where the value is paragraph text (MTEXT), else caret form like any other
  // control character: a line break inside a value would end it.
  void wrRawText(int groupCode, std::string_view utf8, bool paragraphs);

  OdDbDatabase* database() const override { return m_db; }
  OdDb::DwgVersion dwgVersion() const override { return m_version; }
  int precision() const override { return m_precision; }

  bool atEOF() override { return true; }
  bool atEndOfObject() override { return true; }
  bool atExtendedData() override { return false; }
  bool atSubclassData(const OdString&) override { return false; }
  int nextItem() override { return -9999; }
  void pushBackItem() override {}
  OdString rdString() override { writeOnly(); }
  bool rdBool() override { writeOnly(); }
  OdInt8 rdInt8() override { writeOnly(); }
  OdInt16 rdInt16() override { writeOnly(); }
  OdInt32 rdInt32() override { writeOnly(); }
  OdInt64 rdInt64() override { writeOnly(); }
  OdUInt8 rdUInt8() override { writeOnly(); }
  OdUInt16 rdUInt16() override { writeOnly(); }
  OdUInt32 rdUInt32() override { writeOnly(); }
  OdUInt64 rdUInt64() override { writeOnly(); }
  OdDbHandle rdHandle() override { writeOnly(); }
  OdDbObjectId rdObjectId() override { writeOnly(); }
  double rdAngle() override { writeOnly(); }
  double rdDouble() override { writeOnly(); }
  void rdPoint2d(OdGePoint2d&) override { writeOnly(); }
  void rdPoint3d(OdGePoint3d&) override { writeOnly(); }
  void rdVector2d(OdGeVector2d&) override { writeOnly(); }
  void rdVector3d(OdGeVector3d&) override { writeOnly(); }
  void rdScale3d(OdGeScale3d&) override { writeOnly(); }
  void rdBinaryChunk(OdBinaryData&) override { writeOnly(); }
  void copyItem(OdDbDxfFiler* pSource) override;

  void wrName(int groupCode, const OdString& value) override { wrString(groupCode, value); }
  void wrString(int groupCode, const OdString& value) override;
  void wrBool(int groupCode, bool value) override { wrInt64(groupCode, value ? 1 : 0); }
  void wrInt8(int groupCode, OdInt8 value) override { wrInt64(groupCode, value); }
  void wrUInt8(int groupCode, OdUInt8 value) override { wrInt64(groupCode, value); }
  void wrInt16(int groupCode, OdInt16 value) override { wrInt64(groupCode, value); }
  void wrUInt16(int groupCode, OdUInt16 value) override { wrInt64(groupCode, value); }
  void wrInt32(int groupCode, OdInt32 value) override { wrInt64(groupCode, value); }
  void wrUInt32(int groupCode, OdUInt32 value) override { wrInt64(groupCode, value); }
  void wrInt64(int groupCode, OdInt64 value) override;
  void wrUInt64(int groupCode, OdUInt64 value) override;
  void wrHandle(int groupCode, const OdDbHandle& value) override;
  void wrObjectId(int groupCode, const OdDbObjectId& value) override;
  void wrAngle(int groupCode, double value, int precision = kDfltPrec) override
  {
    wrDouble(groupCode, value, precision);
  }
  void wrDouble(int groupCode, double value, int precision = kDfltPrec) override;
  void wrPoint2d(int groupCode, const OdGePoint2d& value, int precision = kDfltPrec) override;
  void wrPoint3d(int groupCode, const OdGePoint3d& value, int precision = kDfltPrec) override;
  void wrVector2d(int groupCode, const OdGeVector2d& value, int precision = kDfltPrec) override;
  void wrVector3d(int groupCode, const OdGeVector3d& value, int precision = kDfltPrec) override;
  void wrScale3d(int groupCode, const OdGeScale3d& value, int precision = kDfltPrec) override;
  void wrBinaryChunk(int groupCode, const OdUInt8* pBuffer, OdUInt32 numBytes) override;
  using OdDbDxfFiler::wrBinaryChunk;
  void wrSubclassMarker(const OdChar* subClassName) override;
  using OdDbDxfFiler::wrSubclassMarker;

private:
  [[noreturn]] static void writeOnly();
  static constexpr std::size_t kBlock = std::size_t(1) << 20;
  // At least n bytes of room at m_p; the caller writes there and moves m_p on.
  char* room(std::size_t n)
  {
    if (static_cast<std::size_t>(m_end - m_p) < n)
      makeRoom(n);
    return m_p;
  }
  void makeRoom(std::size_t n);
  void put(const char* data, std::size_t n);
  void put(char c)
  {
    if (m_p == m_end)
      makeRoom(1);
    *m_p++ = c;
  }
  void real(int groupCode, double value, int precision);
  void code(int groupCode);
  void encode(const OdString& value);
  void encodeChar(OdChar c);

  OdDbDatabase* m_db;
  int m_attributesFollow = -1;
  OdDb::DwgVersion m_version;
  OdCodePageId m_codePage;
  int m_precision;
  OdUInt64 m_swapA = 0, m_swapB = 0;
  OdString m_nameA, m_nameB;
  OdUInt64 m_paper = 0;
  const OdDbDxfExtra* m_extra = nullptr;
  std::vector<unsigned> m_written;
  std::vector<int> m_touched;         // the codes whose count in m_written is above 0
  std::vector<unsigned> m_keptCounts; // writeKept's, all 0 between its calls
  std::string m_out;
  OdStreamBuf* m_stream = nullptr;
  struct Behind;
  std::unique_ptr<Behind> m_behind;
  std::vector<char> m_block;
  char* m_p = nullptr;
  char* m_end = nullptr;
  std::unordered_map<OdUInt64, OdString> m_names;
  // Of a filer that writes alongside another that does: the names that one holds, which no
  // longer change (shared by the workers, not copied to each).
  const std::unordered_map<OdUInt64, OdString>* m_known = nullptr;
  std::unordered_map<OdChar, std::string> m_encoded;
  bool m_namesOnly = false; // writeAlongside
  OdString m_standardStyle;
  bool m_standardStyleKnown = false;
};
} // namespace oddxf
