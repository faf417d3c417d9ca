#pragma once

// What pack-and-go packs of a sheet set: the record the sheet set palette builds for the
// pack-and-go command, which owns and deletes it.
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <QString>

class CVyDWLFileWriteLocker;

// Kinds are bit values; the command reads them.
enum EPnGSheetTtemType
{
  kPnGRoot = 0,
  kPnGSheetSet = 1,
  kPnGSubset = 2,
  kPnGLayout = 4,            // a further layout of a listed drawing, the drawing found
  kPnGLayoutNotFound = 8,    // a further layout of a listed drawing, the drawing not found
  kPnGDrawing = 16,          // the first listed sheet of a drawing that was found
  kPnGDrawingNotFound = 32,  // the first listed sheet of a drawing that was not found
};

class CVyPnGSheetItem
{
public:
  // With a parent, the item becomes the parent's last child and belongs to it.
  CVyPnGSheetItem(const QString& name, EPnGSheetTtemType type, CVyPnGSheetItem* parent = nullptr,
                  const QString& file = QString(), const QString& layoutName = QString())
    : m_name(name), m_type(type), m_parent(parent), m_file(file), m_layoutName(layoutName)
  {
    if (parent)
      parent->m_children.push_back(this);
  }
  ~CVyPnGSheetItem()
  {
    for (CVyPnGSheetItem* child : m_children)
      delete child;
  }
  CVyPnGSheetItem(const CVyPnGSheetItem&) = delete;
  CVyPnGSheetItem& operator=(const CVyPnGSheetItem&) = delete;

  const QString& name() const { return m_name; }
  EPnGSheetTtemType itemType() const { return m_type; }
  CVyPnGSheetItem* parent() const { return m_parent; }
  const QString& file() const { return m_file; }
  const QString& layoutName() const { return m_layoutName; }
  std::vector<CVyPnGSheetItem*>& getChildren() { return m_children; }
  const std::vector<CVyPnGSheetItem*>& getChildren() const { return m_children; }
  // index -1 appends; the item becomes this one's.
  void insertChild(CVyPnGSheetItem* child, int index)
  {
    if (!child)
      return;
    child->m_parent = this;
    if (index < 0 || index >= static_cast<int>(m_children.size()))
      m_children.push_back(child);
    else
      m_children.insert(m_children.begin() + index, child);
  }
  bool isContainer() const { return m_type == kPnGRoot || m_type == kPnGSheetSet || m_type == kPnGSubset; }

private:
  QString m_name;
  EPnGSheetTtemType m_type;
  CVyPnGSheetItem* m_parent;
  QString m_file;
  QString m_layoutName;
  std::vector<CVyPnGSheetItem*> m_children;
};

class CVyPackAndGoSSMInfo
{
public:
  enum Status
  {
    kFromSheetList = 1,
    kForActiveDrawing = 3,
    kMustSaveFirst = 4,
  };

  CVyPackAndGoSSMInfo() = default;
  CVyPackAndGoSSMInfo(const CVyPackAndGoSSMInfo&) = delete;
  CVyPackAndGoSSMInfo& operator=(const CVyPackAndGoSSMInfo&) = delete;

  int status = 0;
  std::unique_ptr<CVyPnGSheetItem> root;
  QString sheetSetFile;
  std::set<QString> templateFiles;
  std::set<QString> blockFiles;
  std::map<QString, CVyPnGSheetItem*> drawingFiles; // the tree's item that first listed the drawing
  // Held while the record lives: the sheet set stays locked for writing until the command is done.
  std::shared_ptr<CVyDWLFileWriteLocker> lockHolder;
};
