// The associative array module in the running program. Started as a user starts it, the program
// loads "Assocpattern" after "DbConstraints" from its start table: the array service answers
// through CAssocpatternUtils::Get() and the sixteen grip commands are in the command stack; at
// exit both are gone. Arrays made by ARRAY in a batch run and opened by the program's own hosts
// (through the service's create operations) are recognised by kind and name, a plain block
// reference is not, and the rectangular array's grips in the plan view have their keys; the
// shipped Tools menu's List entry starts LIST; a grip drag of the arrays is claimed by the
// module's preview override (state 14). Started hidden (-h), the program loads no module and
// knows none of the names.
#include <functional>
#include <set>

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>

#include <gtest/gtest.h>

#include "DbAssocArrays.h"
#include "DbBlockReference.h"
#include "EdCommandStack.h"
#include "app/program/commandline/runningprogram.h"
#include "cassocpatternutils.h"
#include "cvyfiledata.h"
#include "cvyui.h"
#include "RxClass.h"
#include "RxObjectImpl.h"
#include "cvydraggingpreview.h"
#include "DbGripPoints.h"
#include "cvyproperties.h"
#include "cvyview.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;

// Written by hand: the sixteen global names.
const QStringList kCommands = {
  "_LEVELCOUNT",     "_LEVELSPACING",     "_TOTALLEVELSPACING",  "_ROWCOUNT",
  "_ROWSPACING",     "_AXISANGLE",        "_COLUMNCOUNT",        "_COLUMNSPACING",
  "_ROWCOLUMNCOUNT", "_ROWCOLUMNSPACING", "_STRETCHRADIUS",      "_ELEMENTCOUNT",
  "_FILLANGLE",      "_ANGLEBETWEEN",     "_TOTALCOLUMNSPACING", "_TOTALROWSPACING"};

class AssocpatternHostsTest : public ProgramRunTest
{
protected:
  RunResult batch(const QString& name, const QByteArray& script, const QStringList& extra = {})
  {
    write(name, script);
    RunOptions options;
    options.timeoutMs = 30000;
    return run(extra + QStringList{QStringLiteral("-nologo"), QStringLiteral("-b"), name}, options);
  }
};

QString pathOf(CVyDocument* document)
{
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  return database && database->GetFileData() ? database->GetFileData()->GetFilePath().toQString() : QString();
}

QStringList registeredNames()
{
  QStringList out;
  OdEdCommandStackPtr stack = odedRegCmds();
  if (stack.isNull())
    return out;
  for (const QString& name : kCommands)
    if (!stack->lookupCmd(OdString(name.toStdWString()), OdEdCommandStack::kGlobal).isNull())
      out << name;
  return out;
}

TEST_F(AssocpatternHostsTest, TheLoadedModuleRecognisesTheDrawingsArraysAndLaysOutTheirGrips)
{
  const RunResult part =
    batch(QStringLiteral("part.scr"), "_LINE\n0,0\n10,0\n\n_SAVEAS\nDXF\n2018\npart.dxf\n_EXIT\n");
  ASSERT_EQ(part.exitCode, 0) << (part.out + part.err).toStdString();
  const RunResult made = batch(QStringLiteral("make.scr"), "_LINE\n0,50\n100,50\n\n"
                                                           "_CIRCLE\n0,0\n1\n"
                                                           "_ARRAY\nL\n\nR\n0,0\n3\n3\n3\n10\n10\n5\n"
                                                           "_CIRCLE\n110,0\n1\n"
                                                           "_ARRAY\nL\n\nPO\n110,0\n100,0\n6\n360\nY\n"
                                                           "_CIRCLE\n0,50\n1\n"
                                                           "_ARRAY\nL\n\nPA\n0,50\n50,50\n\nD\n5\nY\n"
                                                           "_-INSERTBLOCK\n" +
                                                             file(QStringLiteral("part.dxf")).toUtf8() +
                                                             "\n_SAVEAS\nDXF\n2018\narrays.dxf\n_EXIT\n");
  ASSERT_FALSE(made.timedOut) << made.out.toStdString();
  ASSERT_EQ(made.exitCode, 0) << (made.out + made.err).toStdString();
  const QString drawing = file(QStringLiteral("arrays.dxf"));
  ASSERT_TRUE(QFileInfo::exists(drawing)) << made.out.toStdString();

  {
    const noru::test::program::InstalledResources resources;
    RunningProgram program;
    ASSERT_TRUE(program.window);
    ASSERT_FALSE(program.hub.IsApplicationExiting()) << program.dialogs.join('|').toStdString();
    CAssocpatternUtils* service = CAssocpatternUtils::Get();
    ASSERT_NE(service, nullptr) << "the start table did not load Assocpattern";
    EXPECT_EQ(CVyAssocPatternUtils::Get(), service);
    EXPECT_EQ(registeredNames(), kCommands);

    ASSERT_TRUE(
      processUntil([&] { return program.activeDocument() && program.activeDocument()->GetVyDatabase(); }));
    program.hub.SendStringToExecute(
      CVyString(QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(drawing))));
    ASSERT_TRUE(
      processUntil([&] { return pathOf(program.activeDocument()).endsWith(QStringLiteral("arrays.dxf")); }))
      << program.dialogs.join('|').toStdString();
    CVyDatabase* db = program.activeDocument()->GetVyDatabase();
    ASSERT_NE(db, nullptr);
    CVyView* view = program.activeDocument()->GetActiveVyView();
    const OdGeVector3d plan = view ? view->viewDir() : OdGeVector3d::kZAxis;
    EXPECT_TRUE(plan.isEqualTo(OdGeVector3d::kZAxis));

    QStringList kinds;
    std::set<int> rectangularKeys;
    OdDbObjectId rectangularId, polarId;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbEntityPtr entity = it->entity();
      if (OdDbBlockReference::cast(entity).isNull())
        continue;
      const bool rectangular = service->IsRectangularAssocArrayBlock(entity.get());
      const bool polar = service->IsPolarAssocArrayBlock(entity.get());
      const bool path = service->IsPathAssocArrayBlock(entity.get());
      EXPECT_EQ(service->IsAssocArrayBlock(entity->objectId()), rectangular || polar || path);
      EXPECT_EQ(service->IsRectangularAssocArrayBlock(entity->objectId()), rectangular);
      EXPECT_EQ(service->IsPolarAssocArrayBlock(entity->objectId()), polar);
      kinds << QStringLiteral("%1%2%3 %4")
                 .arg(int(rectangular))
                 .arg(int(polar))
                 .arg(int(path))
                 .arg(service->GetAssocClassName(entity.get()).toQString());
      if (path) {
        // ARRAY made it through the service, which keeps a path array's base point in its plane.
        OdDbAssocArrayActionBodyPtr body = OdDbAssocArrayActionBody::cast(
          OdDbAssocArrayActionBody::getControllingActionBody(entity).openObject());
        ASSERT_FALSE(body.isNull());
        OdDbVertexRef origin;
        OdGeVector3d normal;
        ASSERT_EQ(eOk, body->parameters()->getBasePlane(origin, normal));
        EXPECT_TRUE(origin.point().isEqualTo(OdGePoint3d(0, 50, 0)))
          << origin.point().x << "," << origin.point().y;
      }
      if (rectangular)
        rectangularId = entity->objectId();
      if (polar)
        polarId = entity->objectId();
      if (rectangular) {
        CAssocpatternUtils::GripPointMap grips;
        service->GetGripPointArray(entity.get(), plan, grips);
        for (const auto& grip : grips)
          rectangularKeys.insert(grip.first);
      }
    }
    // A grip drag of a selection that holds an array asks, through the module's factory, for
    // copies in a drawing of their own; a drag of the selection as a whole does not.
    {
      class GripDrag : public CVyDraggingPreview
      {
      public:
        explicit GripDrag(const std::vector<OdDbObjectId>& ids) : CVyDraggingPreview(ids, 0, kGripEdit) {}
        bool start() { return Initialize(); }
      };
      std::vector<OdDbObjectId> dragged;
      for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
        dragged.push_back(it->objectId());
      OdSmartPtr<GripDrag> grip(new GripDrag(dragged), kOdRxObjAttach);
      ASSERT_TRUE(grip->start());
      int claimed = 0;
      for (const CVyDraggingPreviewOverridePtr& taking : grip->GetOverrides())
        if (taking->isA() && taking->isA()->name() == OdString(L"CAssocpatternBlkInsDraggingPreview")) {
          ++claimed;
          EXPECT_EQ(taking->GetState(grip.get()), 14);
        }
      EXPECT_EQ(claimed, 1);
      EXPECT_NE(grip->GetOwnDrawing(), nullptr);
      OdSmartPtr<CVyDraggingPreview> whole = CVyDraggingPreview::Create(dragged, 1);
      ASSERT_FALSE(whole.isNull());
      for (const CVyDraggingPreviewOverridePtr& taking : whole->GetOverrides())
        EXPECT_NE(taking->isA()->name(), OdString(L"CAssocpatternBlkInsDraggingPreview"));
    }

    // The Properties palette's rows of the arrays, as the palette lists them for what is selected:
    // the block reference's own, then the array's; a zero count is refused with a box titled
    // "Error"; a new total number on a full circle spreads the items evenly.
    {
      ASSERT_FALSE(rectangularId.isNull());
      OdDbEntityPtr rect = rectangularId.safeOpenObject(OdDb::kForWrite);
      std::unique_ptr<CVyPropertiesContainerImpl> rows = CVyPropertyBase::ListProperties(rect.get());
      ASSERT_TRUE(rows);
      QStringList names;
      for (int i = 0; i < rows->GetCount(); ++i)
        names << rows->GetAt(i)->GetName().toQString();
      const QStringList arrayRows{"Horizontal axis",         "Horizontal axis spacing",
                                  "Vertical axis",           "Vertical axis spacing",
                                  "Row elevation increment", "Levels",
                                  "Level spacing",           "Pattern angle"};
      ASSERT_GT(names.size(), arrayRows.size()) << names.join('|').toStdString();
      EXPECT_EQ(names.mid(names.size() - arrayRows.size()), arrayRows) << names.join('|').toStdString();
      EXPECT_GE(names.indexOf(QStringLiteral("Layer")), 0);
      EXPECT_LT(names.indexOf(QStringLiteral("Layer")), names.indexOf(QStringLiteral("Horizontal axis")));
      const CVyPropertyDescription* columns = rows->Find(L"Horizontal axis");
      ASSERT_NE(columns, nullptr);
      EXPECT_EQ(columns->GetValue(rect.get()).GetInt32(), 3);
      program.dialogs.clear();
      EXPECT_EQ(columns->SetValue(rect.get(), CVyVariant(0.0)), kVyPropertyRefused);
      EXPECT_TRUE(program.dialogs.contains(QStringLiteral("Value must be non-zero")))
        << program.dialogs.join('|').toStdString();
      EXPECT_EQ(columns->GetValue(rect.get()).GetInt32(), 3);
      // That box was the one asked for; none other is expected below.
      program.dialogs.removeAll(QStringLiteral("Value must be non-zero"));

      // The grips the class's grip extension gives the array in the plan view: one per key, where
      // the service lays them out.
      OdDbGripPointsPEPtr gripsPE = OdDbGripPointsPE::cast(rect->isA()->getX(OdDbGripPointsPE::desc()));
      ASSERT_FALSE(gripsPE.isNull());
      OdDbGripDataPtrArray grips;
      EXPECT_EQ(gripsPE->getGripPoints(rect.get(), grips, 1.0, 5, plan, 0), eOk);
      CAssocpatternUtils::GripPointMap laidOut;
      service->GetGripPointArray(rect.get(), plan, laidOut);
      const OdGeMatrix3d toDrawing = OdDbBlockReference::cast(rect)->blockTransform();
      EXPECT_EQ(grips.size(), laidOut.size());
      for (const auto& key : laidOut) {
        bool found = false;
        for (OdDbGripData* grip : grips)
          found = found || grip->gripPoint().isEqualTo(OdGePoint3d(key.second).transformBy(toDrawing));
        EXPECT_TRUE(found) << key.first;
      }
      for (OdDbGripData* grip : grips)
        delete grip;

      ASSERT_FALSE(polarId.isNull());
      OdDbEntityPtr polar = polarId.safeOpenObject(OdDb::kForWrite);
      std::unique_ptr<CVyPropertiesContainerImpl> polarRows = CVyPropertyBase::ListProperties(polar.get());
      ASSERT_TRUE(polarRows);
      const CVyPropertyDescription* total = polarRows->Find(L"Total number");
      const CVyPropertyDescription* between = polarRows->Find(L"Angle between");
      ASSERT_TRUE(total && between);
      EXPECT_EQ(total->SetValue(polar.get(), CVyVariant(8.0)), kVyPropertyTaken);
      EXPECT_NEAR(between->GetValue(polar.get()).GetDouble(), 3.141592653589793 / 4, 1e-9);
    }
    EXPECT_EQ(kinds,
              (QStringList{QStringLiteral("100 Pattern (Linear)"), QStringLiteral("010 Pattern (Circular)"),
                           QStringLiteral("001 Pattern (Path)"), QStringLiteral("000 ")}));
    EXPECT_EQ(rectangularKeys, (std::set<int>{1, 2, 4, 16, 32, 128}));

    // The shipped Tools menu offers LIST: its entry starts the command at its first request.
    QMenu* tools = nullptr;
    for (QAction* action : program.window->menuBar()->actions())
      if (action->text() == QLatin1String("&Tools"))
        tools = action->menu();
    ASSERT_NE(tools, nullptr);
    emit tools->aboutToShow();
    QAction* list = nullptr;
    for (QAction* action : tools->actions())
      if (action->text() == QLatin1String("&List"))
        list = action;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(reinterpret_cast<CVyUIItemDefinition*>(static_cast<quintptr>(list->data().toULongLong()))
                ->GetID()
                .toQString(),
              QStringLiteral("ID_LIST"));
    CVyDocument* document = program.activeDocument();
    CVyCommandLine* line = CVyCommandWindow::GetDockedWindow()->GetCommandLine();
    ASSERT_NE(line, nullptr);
    bool prompted = false;
    // The request waits in a loop of its own: it is looked at and cancelled from inside it.
    QTimer::singleShot(0, list, &QAction::trigger);
    std::function<void()> watch = [&] {
      if (program.commandsHost.IsPending(document) &&
          line->toPlainText() == QStringLiteral("Select objects: ")) {
        prompted = true;
        QTest::keyClick(line, Qt::Key_Escape);
        return;
      }
      QTimer::singleShot(20, watch);
    };
    QTimer::singleShot(20, watch);
    EXPECT_TRUE(processUntil([&] { return prompted && !program.commandsHost.IsPending(document); }))
      << line->toPlainText().toStdString();
    EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
  }
  // The program's end unloaded the module: neither the service nor a name is left.
  EXPECT_EQ(CAssocpatternUtils::Get(), nullptr);
  EXPECT_TRUE(registeredNames().isEmpty()) << registeredNames().join(' ').toStdString();
}

// Typed, a grip command with no hot array grip ends with an error naming it; hidden, the
// program has loaded no array module and does not know the name at all.
TEST_F(AssocpatternHostsTest, AGripCommandIsKnownUnlessTheProgramStartsHidden)
{
  const RunResult shown = batch(QStringLiteral("shown.scr"), "_ROWCOUNT\n_EXIT\n");
  ASSERT_FALSE(shown.timedOut) << shown.out.toStdString();
  EXPECT_FALSE((shown.out + shown.err).contains(QStringLiteral("Unrecognized command ROWCOUNT")))
    << shown.out.toStdString();
  // With no grip set the command ends in error, by its name.
  EXPECT_TRUE(shown.err.contains(QStringLiteral("_ROWCOUNT failed"))) << shown.err.toStdString();

  const RunResult hidden = batch(QStringLiteral("hidden.scr"), "_ROWCOUNT\n_EXIT\n", {QStringLiteral("-h")});
  ASSERT_FALSE(hidden.timedOut) << hidden.out.toStdString();
  EXPECT_TRUE((hidden.out + hidden.err).contains(QStringLiteral("Unrecognized command ROWCOUNT")))
    << hidden.out.toStdString() << hidden.err.toStdString();
}
} // namespace
