#pragma once

#include <vector>

#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDictionary.h"
#include "DbLine.h"
#include "DbXrecord.h"
#include "cvyselectionsetimplprivate.h"
#include "support/userinput/inputtestsupport.h"

namespace noru::test::userinput
{
// Three entities in model space: a short line and a circle inside the window (-1,-2)..(5,7),
// and a long line that leaves it. Answers left over after the typed-ahead text cancel, so a
// request that asks more than a test expects ends instead of waiting.
class SelectionTest : public InputTest
{
protected:
  void SetUp() override
  {
    InputTest::SetUp();
    shortLine = addLine(0, 0, 4, 0);
    circle = addCircle(2, 5, 1);
    longLine = addLine(3, -1, 12, 3);
    set.SetDatabase(drawing.get());
    for (int i = 0; i < 4; ++i)
      testHost.scriptedWaits.push_back([](CVyUserIOImpl*) { return typeAnswer(-5002); });
  }

  OdDbObjectId append(OdDbEntity* entity)
  {
    OdDbBlockTableRecordPtr ms = drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    entity->setDatabaseDefaults(drawing.get());
    return ms->appendOdDbEntity(entity);
  }
  OdDbObjectId addLine(double x0, double y0, double x1, double y1)
  {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(x0, y0, 0));
    line->setEndPoint(OdGePoint3d(x1, y1, 0));
    return append(line);
  }
  OdDbObjectId addCircle(double x, double y, double r)
  {
    OdDbCirclePtr c = OdDbCircle::createObject();
    c->setCenter(OdGePoint3d(x, y, 0));
    c->setRadius(r);
    return append(c);
  }
  // A group in the drawing's group dictionary; its members name it among their reactors.
  OdDbObjectId addGroup(const wchar_t* name, const std::vector<OdDbObjectId>& members)
  {
    OdDbDictionaryPtr groups = drawing->getGroupDictionaryId(true).safeOpenObject(OdDb::kForWrite);
    OdDbXrecordPtr group = OdDbXrecord::createObject();
    const OdDbObjectId id = groups->setAt(OdString(name), group);
    for (const OdDbObjectId& member : members) {
      OdDbObjectPtr object = member.safeOpenObject(OdDb::kForWrite);
      object->addPersistentReactor(id);
    }
    return id;
  }
  int count(const char* line) const { return inputHub.prompts.count(QString::fromUtf8(line)); }
  bool wrote(const char* line) const { return count(line) > 0; }

  CVyUserIOImpl& io() { return document->io; }
  int ssget(int mode, std::vector<OdGePoint3d>* points = nullptr, int keywords = 0x7f1ff, bool single = false)
  {
    return io().DoSSGet(mode, &set, keywords, CVyString(), CVyString(), nullptr, points, single, 0, nullptr);
  }
  std::vector<OdDbObjectId> ids(std::initializer_list<OdDbObjectId> list) const { return list; }

  OdDbObjectId shortLine, circle, longLine;
  CVySelectionSetImplPrivate set;
};
} // namespace noru::test::userinput
