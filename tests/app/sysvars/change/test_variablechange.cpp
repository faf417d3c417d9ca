#include <cmath>
#include <cstring>
#include <type_traits>
#include <functional>
#include <limits>

#include "OdError.h"
#include "StaticRxObject.h"
#include "support/sysvars/changetestsupport.h"
#include "cvydrawingvariableaccess.h"
#include "cvyresbufvariant.h"
#include "sysvars/cvyvariableimpl.h"

using namespace noru::test;
using namespace noru::test::hostservices;
using namespace noru::test::documents;
using namespace noru::test::sysvars;

namespace
{
// A variable object of its own, outside the host services, changed straight through set_impl.
// Answers whether the change was announced (both announcements, or none).
template <int ID, class T>
bool announces(SysVarRecorder& recorder, const T& stored, const T& value, bool valid = true)
{
  OdStaticRxObject<CVySysVariable<ID, T>> variable;
  variable.m_value = stored;
  T second = stored;
  recorder.events.clear();
  EXPECT_TRUE((CVyVariableImpl::set_impl<ID, T>(&variable, value, CVyString(L"PROBE"), valid, &second)));
  const bool changed = !recorder.events.empty();
  if (changed) {
    EXPECT_EQ(recorder.events.size(), 2u);
  } else {
    // Nothing is written, not even a value that merely counts as equal.
    if constexpr (std::is_trivially_copyable<T>::value) {
      EXPECT_EQ(std::memcmp(&second, &stored, sizeof(T)), 0);
      EXPECT_EQ(std::memcmp(&variable.m_value, &stored, sizeof(T)), 0);
    }
  }
  return changed;
}
} // namespace

// A change of an application variable: announced with the active drawing, stored, and the
// drawing marked modified; a refused value changes and announces nothing.
TEST_F(ChangeTest, ApplicationVariableChangeWithActiveDrawing)
{
  SpyDatabasePtr db = newSpyDrawing();
  openDocument(db.get());
  db->startUndoRecord();
  ASSERT_EQ(host->get3DMSENSITIVITY(), 60);

  db->setSysVar(L"3DMSENSITIVITY", rbOf(CVyResBufVariant(short(50))));
  EXPECT_EQ(host->get3DMSENSITIVITY(), 50);
  EXPECT_EQ(recorder().events, (std::vector<CVyString>{L"will:3DMSENSITIVITY", L"changed:3DMSENSITIVITY"}));
  EXPECT_EQ(recorder().databases, (std::vector<OdDbDatabase*>{db.get(), db.get()}));
  EXPECT_TRUE(db->isModified());

  recorder().events.clear();
  EXPECT_EQ(refusedName([&] { db->setSysVar(L"3DMSENSITIVITY", rbOf(CVyResBufVariant(short(101)))); }),
            "3DMSENSITIVITY");
  EXPECT_EQ(refusedName([&] { host->set3DMSENSITIVITY(-1); }), "3DMSENSITIVITY");
  EXPECT_EQ(host->get3DMSENSITIVITY(), 50);
  EXPECT_TRUE(recorder().events.empty());
}

TEST_F(ChangeTest, ApplicationVariableChangeWithoutDocument)
{
  SpyDatabasePtr db = newSpyDrawing();
  db->startUndoRecord();
  host->setAUTONEWNAME(OdString(L"DRAWING"));
  EXPECT_EQ(host->getAUTONEWNAME(), OdString(L"DRAWING"));
  EXPECT_EQ(recorder().events, (std::vector<CVyString>{L"will:AUTONEWNAME", L"changed:AUTONEWNAME"}));
  EXPECT_EQ(recorder().databases, (std::vector<OdDbDatabase*>{nullptr, nullptr}));
  // No drawing is asked for anything.
  EXPECT_FALSE(db->isModified());
  EXPECT_FALSE(db->hasUndo());
}

// The editor's reactors hear the coming change while the old value still stands and the change
// once the new one does; the registry variables' SDK copy follows every change.
TEST_F(ChangeTest, AnnouncementsBracketTheStore)
{
  struct Watcher : OdEditorReactor
  {
    CVyHostAppServicesImpl* host = nullptr;
    std::vector<std::string> seen;
    void sysVarWillChange(OdDbDatabase*, const OdString&) override { note("will"); }
    void sysVarChanged(OdDbDatabase*, const OdString&) override { note("changed"); }
    void note(const std::string& what)
    {
      seen.push_back(what + " " + (host->getATTREQ() ? "1" : "0") +
                     (host->OdDbHostAppServices::getATTREQ() ? "1" : "0"));
    }
  };
  OdStaticRxObject<Watcher> watcher;
  watcher.host = host.get();
  odedEditor()->addReactor(&watcher);
  host->setATTREQ(false);
  odedEditor()->removeReactor(&watcher);
  EXPECT_EQ(watcher.seen, (std::vector<std::string>{"will 11", "changed 00"}));
}

// Equality decides whether anything happens, before the caller's verdict is looked at.
TEST_F(ChangeTest, EqualityByValueType)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case
  {
    const char* what;
    std::function<bool()> announced;
    bool expected;
  };
  SysVarRecorder& r = recorder();
  const Case cases[] = {
    {"same short", [&] { return announces<4149, short>(r, 60, 60); }, false},
    {"same short, refused", [&] { return announces<4149, short>(r, 600, 600, false); }, false},
    {"other short", [&] { return announces<4149, short>(r, 60, 61); }, true},
    {"text in other case", [&] { return announces<4161, OdString>(r, L"Noname", L"NONAME"); }, true},
    {"same text", [&] { return announces<4161, OdString>(r, L"Noname", L"Noname"); }, false},
    {"0.0 over -0.0", [&] { return announces<4235, double>(r, -0.0, 0.0); }, false},
    {"NaN over NaN", [&] { return announces<4235, double>(r, nan, nan); }, true},
    {"last bit of a double", [&] { return announces<4235, double>(r, 1.0, std::nextafter(1.0, 2.0)); }, true},
    {"point within tolerance",
     [&] { return announces<4459, OdGePoint2d>(r, OdGePoint2d(1, 1), OdGePoint2d(1 + 1e-12, 1)); }, false},
    {"point outside tolerance",
     [&] { return announces<4459, OdGePoint2d>(r, OdGePoint2d(1, 1), OdGePoint2d(1.5, 1)); }, true},
    {"same line weight", [&] { return announces<4607, OdDb::LineWeight>(r, OdDb::kLnWt025, OdDb::kLnWt025); },
     false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.announced(), c.expected) << c.what;
}

// A refused value leaves the variable, its second copy, the undo and the reactors alone.
TEST_F(ChangeTest, RefusedValueDoesNothing)
{
  SpyDatabasePtr db = newSpyDrawing();
  openDocument(db.get());
  db->startUndoRecord();
  OdStaticRxObject<CVySysVariable<4592, OdUInt16>> variable;
  variable.m_value = 1;
  OdUInt16 second = 1;
  EXPECT_FALSE(
    (CVyVariableImpl::set_impl<4592, OdUInt16>(&variable, 3, CVyString(L"PROBE"), false, &second)));
  EXPECT_EQ(variable.m_value, 1);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(recorder().events.empty());
  EXPECT_FALSE(db->hasUndo());
  EXPECT_FALSE(db->isModified());
}

// Two kernel reactors and the editor hear a drawing variable's change in a fixed order, around
// the store.
TEST_F(ChangeTest, DrawingVariableReactorOrder)
{
  SpyDatabasePtr db = newSpyDrawing();
  OrderLog log;
  log.drawing = db.get();
  OdStaticRxObject<LoggingDbReactor> a, b;
  a.log = b.log = &log;
  a.name = "A";
  b.name = "B";
  OdStaticRxObject<LoggingEditorReactor> editor;
  editor.log = &log;
  db->addReactor(&a);
  db->addReactor(&b);
  odedEditor()->addReactor(&editor);

  EXPECT_TRUE(db->setCIRCLERAD(2.5));
  odedEditor()->removeReactor(&editor);
  db->removeReactor(&a);
  db->removeReactor(&b);

  EXPECT_EQ(log.entries,
            (std::vector<std::string>{"A will CIRCLERAD 0.000000", "A will-CIRCLERAD 0.000000",
                                      "B will CIRCLERAD 0.000000", "B will-CIRCLERAD 0.000000",
                                      "editor will CIRCLERAD 0.000000", "A changed CIRCLERAD 2.500000",
                                      "A changed-CIRCLERAD 2.500000", "B changed CIRCLERAD 2.500000",
                                      "B changed-CIRCLERAD 2.500000", "editor changed CIRCLERAD 2.500000"}));
  // The editor hears it with the drawing that holds the variable, active or not.
  EXPECT_EQ(recorder().databases, (std::vector<OdDbDatabase*>{db.get(), db.get()}));

  // An equal value and a refused one: nobody hears anything.
  log.entries.clear();
  db->addReactor(&a);
  EXPECT_TRUE(db->setCIRCLERAD(2.5));
  EXPECT_FALSE(db->setCIRCLERAD(-1.0));
  db->removeReactor(&a);
  EXPECT_TRUE(log.entries.empty());
}

// A value the drawing refuses is an error for whoever set it by name, and nothing is announced.
TEST_F(ChangeTest, RefusedDrawingValueThrows)
{
  SpyDatabasePtr db = newSpyDrawing();
  db->startUndoRecord();
  EXPECT_EQ(refusedName([&] { db->setSysVar(L"CIRCLERAD", rbOf(CVyResBufVariant(-1.0))); }), "CIRCLERAD");
  EXPECT_EQ(db->getCIRCLERAD(), 0.0);
  EXPECT_TRUE(recorder().events.empty());
  EXPECT_FALSE(db->hasUndo());
}

// A reactor that fails while hearing the coming change stops the change before anything is
// recorded or stored.
TEST_F(ChangeTest, FailingReactorStopsTheChange)
{
  struct Failing : OdEditorReactor
  {
    void sysVarWillChange(OdDbDatabase*, const OdString&) override { throw OdError(eInvalidInput); }
  };
  SpyDatabasePtr db = newSpyDrawing();
  openDocument(db.get());
  db->startUndoRecord();
  OdStaticRxObject<Failing> failing;
  odedEditor()->addReactor(&failing);
  EXPECT_THROW(host->set3DMSENSITIVITY(10), OdError);
  EXPECT_THROW(db->setCIRCLERAD(3.0), OdError);
  odedEditor()->removeReactor(&failing);
  EXPECT_EQ(host->get3DMSENSITIVITY(), 60);
  EXPECT_EQ(db->getCIRCLERAD(), 0.0);
  EXPECT_FALSE(db->hasUndo());
  EXPECT_EQ(recorder().events, (std::vector<CVyString>{L"will:3DMSENSITIVITY", L"will:CIRCLERAD"}));
}
