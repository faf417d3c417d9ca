#pragma once

#include <map>

#include "DbObjectId.h"
#include "cvystring.h"

class CVyAPIImpl;
class CVyDatabase;
class OdDbDictionary;
class OdDbSymbolTable;
class OdRxClass;

// One iteration cursor over a symbol table or a dictionary: the record it stands on, null at the
// end. Positions are found again from the container on every step, so an erased record ends it.
struct CQpxIterator
{
  OdDbObjectId container;
  OdDbObjectId current;
  bool dictionary = false;

  void rewind();
  void next();
};

// The drawing's symbol tables and dictionaries by the developer interface's table names, and one
// cursor per container for the next-record calls.
class CQPXTableUtils
{
public:
  explicit CQPXTableUtils(CVyAPIImpl* api) : m_api(api) {}
  virtual ~CQPXTableUtils() = default;

  virtual void SetDatabase(CVyDatabase* database);
  virtual int GetTableByName(const CVyString& name, OdDbObjectId& id) const;
  virtual int FindRecord(const OdDbObjectId& container, const CVyString& name, OdDbObjectId& id, bool setNext);
  virtual int RenameRecord(const OdDbObjectId& dictionary, const CVyString& oldName, const CVyString& newName);
  virtual int AddDictionaryRecord(const OdDbObjectId& dictionary, const CVyString& name, const OdDbObjectId& object);
  virtual int DeleteDictionaryRecord(const OdDbObjectId& dictionary, const CVyString& name, OdDbObjectId& removed);
  virtual OdDbObjectId FindNextSymbolRecord(const OdDbObjectId& table, int rewind);
  virtual OdDbObjectId FindNextDictionaryRecord(const OdDbObjectId& dictionary, int rewind);
  virtual int CreateRecord(const OdDbObjectId& container, const CVyString& table, const CVyString& name,
                           OdDbObjectId& id);
  virtual int GetNamedDictionaryId(OdDbObjectId& id) const;
  // The application-data dictionary, made in the named objects dictionary when the drawing has
  // none; null when it cannot be made.
  OdDbObjectId MakeAppDataDictionary();
  static int GetRecordClassByTableName(const CVyString& name, OdRxClass*& cls);
  void Clear();

private:
  OdDbObjectId FindNextRecord(const OdDbObjectId& container, bool rewind, std::map<OdDbObjectId, CQpxIterator>& cursors,
                              bool dictionary);
  void ReplaceRecord(const OdDbObjectId& container, const CQpxIterator& cursor,
                     std::map<OdDbObjectId, CQpxIterator>& cursors);

  struct NoCase
  {
    bool operator()(const CVyString& a, const CVyString& b) const;
  };

  CVyAPIImpl* m_api;
  std::map<CVyString, OdDbObjectId, NoCase> m_tables;
  std::map<OdDbObjectId, CQpxIterator> m_symbolCursors;
  std::map<OdDbObjectId, CQpxIterator> m_dictionaryCursors;
};
