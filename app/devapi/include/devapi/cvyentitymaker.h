#pragma once

#include <map>
#include <vector>

#include "DbObject.h"
#include "DbObjectId.h"
#include "cvystring.h"
#include "qpxresbuf.h"

class CVyAPIImpl;
class OdDbBlockTableRecord;
class OdDbDatabase;
class OdRxClass;

// Makes entities from entity lists, one list per call, the way an R12 DXF file orders them: a
// POLYLINE with its VERTEX lists and a SEQEND, an INSERT with its ATTRIB lists and a SEQEND, a
// BLOCK with the lists of its contents and an ENDBLK. Between calls it keeps the pieces of the
// unfinished sequence; nothing of a polyline or a block reaches the drawing before its end.
class CVyEntityMaker
{
public:
  // The kind of a list (the low 8 bits of the state) and the flags of the open sequences.
  enum _MakeMode
  {
    kNone = 0,
    kEntity = 1,
    kTableRecord = 2,
    kDimension = 3,
    kVertex = 4,
    kAttrib = 5,
    kSeqEnd = 6,
    kEndBlk = 7,
    kPolyline = 8,
    kInsert = 9,
    kBlock = 10,
    kPolylineOpen = 0x100,
    kInsertOpen = 0x1000,
    kBlockOpen = 0x10000,
  };

  // An entity list kept until its sequence ends: the list and the lists that belong to it.
  class CVyBlockEntity
  {
  public:
    enum Type
    {
      kPlain = 1,
      kPolyline = 2,
      kDimension = 3,
      kInsert = 4,
    };
    explicit CVyBlockEntity(CVyAPIImpl* api, int type = kPlain, qpx_resbufW* list = nullptr);
    CVyBlockEntity(const CVyBlockEntity& other);
    CVyBlockEntity& operator=(const CVyBlockEntity& other);
    ~CVyBlockEntity();

    int Type() const { return m_type; }
    const qpx_resbufW* List() const { return m_list; }
    const std::vector<qpx_resbufW*>& SubLists() const { return m_subLists; }
    // Takes over the list.
    void AddSubList(qpx_resbufW* list) { m_subLists.push_back(list); }

  private:
    void release();
    CVyAPIImpl* m_api;
    int m_type;
    qpx_resbufW* m_list;
    std::vector<qpx_resbufW*> m_subLists;
  };

  explicit CVyEntityMaker(CVyAPIImpl* api);
  virtual ~CVyEntityMaker();
  CVyEntityMaker(const CVyEntityMaker&) = delete;
  CVyEntityMaker& operator=(const CVyEntityMaker&) = delete;

  // The kind of a list: QPX_ERROR for a null list or a group 0 without text.
  int GetMakeModeW(const qpx_resbufW* list, int& kind) const;
  // One step of the sequence for the current make list.
  int SetMakeMode(int kind);
  int GetMakeMode() const { return m_state; }

  // The list of the current call (neither copied nor owned).
  void SetMakeResBufW(const qpx_resbufW* list) { m_list = list; }
  const qpx_resbufW* GetMakeResBufW() const { return m_list; }
  void SetMakeEntity(const OdDbObjectId& id) { m_made = id; }
  OdDbObjectId GetMakeEntity() const { return m_made; }

  // Writes a list into an object; a refusal leaves the object as it was, and a group 330 never
  // moves it to another owner.
  int ModifyEntityW(const qpx_resbufW* list, OdDbObject* object, bool mergeXData);
  // One plain entity or object of the list, appended to the owner block when it opens and the
  // object is an entity. A list that does not write leaves nothing behind.
  int MakeEntityW(const qpx_resbufW* list, const OdDbObjectId& owner, OdDbObjectPtr& object, OdDbObjectId& id);
  int MakeDimensionW(const qpx_resbufW* list, const OdDbObjectId& owner, OdDbObjectId& id);
  int GetRxClassByDXFName(const CVyString& name, OdRxClass*& rxClass);
  int GetLayoutIdSpecifiedByDXF(OdDbObjectId& layout) const;
  int CheckLayout(const OdDbObjectId& layout) const;
  // Forgets every open sequence, for another drawing.
  void Clear();

private:
  int DoEntityNormal();
  int DoPolylineBegin(bool inBlock);
  int DoPolylineVertex(bool inBlock);
  int DoPolylineEnd(bool inBlock);
  int DoInsertBegin(bool inBlock);
  int DoInsertAttribute(bool inBlock);
  int DoInsertEnd(bool inBlock);
  int DoBlockBegin();
  int DoBlockEntity(int type);
  int DoBlockEnd();
  // An insert that ends because another list came.
  void endInsertEarly();
  // The open insert's sequence end, made when it has none, written from the SEQEND list.
  int writeSequenceEnd();
  // A polyline of the record's lists appended to the block; its vertices follow it.
  int makePolyline(const CVyBlockEntity& record, const OdDbObjectId& block, OdDbObjectId& id);
  // A reference of the record's lists with its attributes, appended to the block.
  int makeInsert(const CVyBlockEntity& record, const OdDbObjectId& block, OdDbObjectId& id);
  OdDbObjectId layoutBlock(const OdDbObjectId& layout) const;
  // The layer group 8 of the list names, made when the drawing has none of that name.
  int makeLayerNamed(OdDbDatabase* db, const qpx_resbufW* list) const;
  // What an entity could not keep as the list says it (a colour past 256, a linetype, block or
  // application the drawing has none of) is refused with the error number the dialect sets.
  int checkEntityList(OdDbDatabase* db, const qpx_resbufW* list, const OdDbObject* object) const;
  // Geometry the list gave that no entity may have: a radius that is not positive, a line without
  // length.
  int checkEntityShape(const qpx_resbufW* list, const OdDbObject* object) const;
  // The groups without which a list of that type makes no entity.
  int checkRequiredGroups(const qpx_resbufW* list) const;
  qpx_resbufW* copyOf(const qpx_resbufW* list) const;
  void erase(const OdDbObjectId& id) const;

  CVyAPIImpl* m_api;
  std::map<CVyString, int> m_kinds;
  const qpx_resbufW* m_list = nullptr;
  OdDbObjectId m_made;
  int m_state = kNone;
  OdSmartPtr<OdDbBlockTableRecord> m_blockRecord;
  qpx_resbufW* m_blockHeader = nullptr;
  std::vector<CVyBlockEntity> m_blockContents;
  // The open polyline: its list and its vertex lists.
  std::vector<CVyBlockEntity> m_polylineRecord;
  std::vector<CVyBlockEntity> m_blockPolylineRecord;
  OdDbObjectId m_insert;
  std::vector<qpx_resbufW*> m_attributes;
  std::vector<CVyBlockEntity> m_blockInsertRecord;
  std::map<CVyString, OdRxClass*> m_classes;
};
