// The property combo boxes and the annotation context over a drawing of the SDK stand-in.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include "DbAnnotationScale.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbSymbolTable.h"
#include "cvyobjectannotationcontext.h"
#include "cvyqtpropertycomboboxes.h"
#include "support/sdk/dbtestsupport.h"

namespace
{
using noru::test::DbTest;

// Passes the length explicitly, so the conversion takes exactly the characters the string counts
// instead of searching for a terminator.
QString toQ(const OdString& text)
{
  return QString::fromWCharArray(text.c_str(), static_cast<int>(text.getLength()));
}

// The table and the new record are held by local smart pointers, so both are closed when the
// function returns and later code can open them again. The returned id is what a test needs to
// make the layer current or to erase it.
OdDbObjectId addLayer(OdDbDatabase* db, const wchar_t* name)
{
  OdDbSymbolTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(name);
  return layers->add(layer);
}

// The layers a new drawing has of its own, so the tests name only what they add.
QStringList ownLayers(OdDbDatabase* db)
{
  // Names stay in the order of the table's iterator, because the tests compare whole lists and a
  // different order would fail them.
  QStringList names;
  OdDbSymbolTablePtr layers = db->getLayerTableId().safeOpenObject();
  for (OdDbSymbolTableIteratorPtr it = layers->newIterator(); !it->done(); it->step())
    names << toQ(OdDbSymbolTableRecord::cast(it->getRecordId().openObject())->getName());
  return names;
}

// Runs the event loop until the condition holds, for at most five seconds.
template <class Condition>
bool settles(Condition condition)
{
  // The condition is tried before any event is processed, so one that already holds returns at
  // once. It is evaluated again at the end, so a change made by the last round of events still
  // counts, while a timeout gives false.
  QElapsedTimer timer;
  timer.start();
  while (!condition() && timer.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return condition();
}

// Gives each test a new drawing with two known layers, Walls and Doors, and two known annotation
// scales, 1:1 and 1:50, the latter current. The expected lists in the tests are built from exactly
// this state.
class DrawingListsTest : public DbTest
{
protected:
  void SetUp() override
  {
    db = newDrawing();
    // Must be read before Walls and Doors are added: the tests expect base followed by the added
    // names, and a later snapshot would count those two twice.
    base = ownLayers(db);
    addLayer(db, L"Walls");
    addLayer(db, L"Doors");
    OdDbObjectContextCollection scales(db);
    // Whatever scales a new drawing brings are cut down to 1:1, which is added if it was not
    // there. With 1:50 after it, the lists have a fixed content and order.
    for (const OdString& name : scales.names())
      if (name != OdString(L"1:1"))
        scales.removeContext(name);
    if (!scales.hasContext(L"1:1"))
      scales.addContext(L"1:1", 1, 1);
    scales.addContext(L"1:50", 1, 50);
    db->setCANNOSCALE(L"1:50");
  }
  // The flag is static and outlives the fixture. Resetting it here, not at the end of the test
  // that sets it, also covers a test that stops early at a failed ASSERT.
  void TearDown() override { CVyObjectAnnotationContext::m_bXRefScales = false; }

  OdDbDatabasePtr db;
  QStringList base;
};

// Follows one combo through a layer's life: added, made current, erased. The combo catches up
// through the event loop, so each change to the drawing is followed by a wait before the next one.
TEST_F(DrawingListsTest, TheLayerComboListsTheLayersAndFollowsAddsErasesAndTheCurrentLayer)
{
  CVyQtDetailedLayerComboBox combo(nullptr, nullptr, false, true);
  EXPECT_TRUE(combo.GetItems().isEmpty()) << "no drawing, no layers";
  combo.SetDrawing(db);
  EXPECT_EQ(combo.GetItems(), base + QStringList({"Walls", "Doors"}));
  EXPECT_FALSE(combo.itemIcon(1).isNull()) << "the detailed form shows each layer's colour";

  const OdDbObjectId windows = addLayer(db, L"Windows");
  ASSERT_TRUE(settles([&] { return combo.GetItems().contains(QStringLiteral("Windows")); }));
  EXPECT_EQ(combo.GetItems(), base + QStringList({"Walls", "Doors", "Windows"}));

  db->setCLAYER(windows);
  ASSERT_TRUE(settles([&] { return combo.currentText() == QLatin1String("Windows"); }));

  // Windows is still the current layer here. Moving the current layer to 0 first means the erase
  // does not hit the current one, and it accounts for the text "0" expected at the end.
  db->setCLAYER(db->getLayerZeroId());
  windows.safeOpenObject(OdDb::kForWrite)->erase();
  ASSERT_TRUE(settles([&] { return !combo.GetItems().contains(QStringLiteral("Windows")); }));
  EXPECT_EQ(combo.currentText(), QStringLiteral("0"));
}

// The inner block holds the test's one smart pointer to the drawing, so leaving it lets the
// drawing go while the combo lives on. The combo must not keep the drawing alive, and it has to
// end up with no items and a null database.
TEST_F(DrawingListsTest, TheComboLetsGoOfADrawingThatGoes)
{
  CVyQtDetailedLayerComboBoxPreview combo(nullptr, nullptr, false);
  {
    OdDbDatabasePtr other = newDrawing();
    addLayer(other, L"Gone");
    combo.SetDrawing(other);
    EXPECT_TRUE(combo.GetItems().contains(QStringLiteral("Gone")));
  }
  ASSERT_TRUE(settles([&] { return combo.GetItems().isEmpty(); }));
  EXPECT_EQ(combo.GetShownDatabase(), nullptr);
}

TEST_F(DrawingListsTest, TheScaleComboListsTheAnnotationScalesWithTheCurrentOne)
{
  CVyQtScaleListCombobox combo(nullptr, nullptr, true);
  combo.SetDrawing(db);
  EXPECT_EQ(combo.GetItems(), (QStringList{"1:1", "1:50"}));
  EXPECT_EQ(combo.currentText(), QStringLiteral("1:50"));

  // The new scale is waited for by the item count, from two to three, before the current scale
  // changes. The two notifications are thus checked one at a time.
  OdDbObjectContextCollection(db).addContext(L"1:100", 1, 100);
  ASSERT_TRUE(settles([&] { return combo.GetItems().size() == 3; }));
  db->setCANNOSCALE(L"1:1");
  ASSERT_TRUE(settles([&] { return combo.currentText() == QLatin1String("1:1"); }));
}

// The combos share a base class, so one table can drive them all: each gets the drawing, must
// begin with the given entries and must hold no entry twice. What follows the prefix is left open,
// since it may depend on the drawing.
TEST_F(DrawingListsTest, FixedAndTableListsHoldTheirEntries)
{
  struct Case
  {
    std::unique_ptr<CVyQtComboBox> combo;
    QStringList startsWith;
  };
  Case cases[] = {
    {std::make_unique<CVyQtStandardColorComboBox>(), {"ByLayer", "ByBlock", "Red"}},
    {std::make_unique<CVyQtLineTypeComboBox>(), {"ByLayer", "ByBlock", "Continuous"}},
    {std::make_unique<CVyQtStandardLineWeightCombobox>(), {"ByLayer", "ByBlock", "Default", "0.00 mm"}},
    {std::make_unique<CVyQtPlotStylePropertiesComboBox>(true, false), {"ByLayer"}},
    {std::make_unique<CVyQtTextStyleCombobox>(), {"Standard"}},
    {std::make_unique<CVyQtDimStyleCombobox>(), {"Standard"}},
    {std::make_unique<CVyCCSComboBox>(), {"World"}},
  };
  for (Case& c : cases) {
    c.combo->SetDrawing(db);
    QStringList items = c.combo->GetItems();
    ASSERT_GE(items.size(), c.startsWith.size()) << items.join(',').toStdString();
    EXPECT_EQ(items.mid(0, c.startsWith.size()), c.startsWith) << items.join(',').toStdString();
    // removeDuplicates works in place and returns how many entries it removed, so it runs on a
    // temporary copy and 0 means that the names are unique.
    EXPECT_EQ(QStringList(items).removeDuplicates(), 0) << items.join(',').toStdString();
  }
  // This combo never gets a drawing, so its ten entries are the fixed ones, with the entry for
  // picking another colour last.
  CVyQtStandardColorComboBox colours;
  EXPECT_EQ(colours.GetItems().size(), 10);
  EXPECT_EQ(colours.GetItems().last(), QStringLiteral("Select Colour..."));

  CVyQtLineTypeComboBox linetypes;
  linetypes.SetDrawing(db);
  // Switched on after the drawing was set, so the extra entry has to appear in a list that is
  // already filled.
  linetypes.SetShowOtherItem(true);
  EXPECT_EQ(linetypes.GetItems().last(), QStringLiteral("Other..."));

  CVyQtVisibilityStateComboBox states;
  states.SetVisibilityStates({"Open", "Closed"}, "Closed");
  EXPECT_EQ(states.GetItems(), (QStringList{"Open", "Closed"}));
  EXPECT_EQ(states.currentText(), QStringLiteral("Closed"));
  // The text has to be set before ShowVaries, which makes it the combo's current text in place of
  // the state "Closed".
  states.SetVARIESString(QStringLiteral("*VARIES*"));
  states.ShowVaries();
  EXPECT_EQ(states.currentText(), QStringLiteral("*VARIES*"));
}

TEST_F(DrawingListsTest, ScalesAreFoundByNameAndUnknownNamesGiveNothing)
{
  OdDbAnnotationScalePtr fifty = CVyObjectAnnotationContext::GetByName(db, QStringLiteral("1:50"));
  ASSERT_FALSE(fifty.isNull());
  EXPECT_EQ(toQ(fifty->getName()), QStringLiteral("1:50"));
  // The scale was added with 1 and 50, so its value is 1 / 50 = 0.02.
  EXPECT_DOUBLE_EQ(fifty->getScale(), 1.0 / 50.0);
  EXPECT_DOUBLE_EQ(CVyObjectAnnotationContext::GetScaleValue(db, QStringLiteral("1:50")), 1.0 / 50.0);

  // A missing name, an empty one, one with a trailing blank and a null drawing. The blank shows
  // that names are matched as they stand, without trimming. Each case gives a null scale and the
  // value 0.0, which no scale set up here has.
  const struct
  {
    OdDbDatabase* db;
    QString name;
  } unknown[] = {{db, "1:7"}, {db, ""}, {db, "1:50 "}, {nullptr, "1:50"}};
  for (const auto& c : unknown) {
    EXPECT_TRUE(CVyObjectAnnotationContext::GetByName(c.db, c.name).isNull()) << c.name.toStdString();
    EXPECT_EQ(CVyObjectAnnotationContext::GetScaleValue(c.db, c.name), 0.0) << c.name.toStdString();
  }
}

TEST_F(DrawingListsTest, AViewportsScalesLeaveReferenceScalesOutUnlessAsked)
{
  OdDbObjectContextCollection(db).addContext(L"1:20_XREF", 1, 20);
  const CVyObjectAnnotationContext context(db->activeViewportId(), OdDbObjectId());
  EXPECT_EQ(context.GetScales(CVyObjectAnnotationContext::kAllScales), (QStringList{"1:1", "1:50"}));
  // The same context object gives a longer list after this line, so the flag is read at each
  // GetScales call and not stored when the context is made.
  CVyObjectAnnotationContext::m_bXRefScales = true;
  EXPECT_EQ(context.GetScales(CVyObjectAnnotationContext::kAllScales),
            (QStringList{"1:1", "1:50", "1:20_XREF"}));
  // With a viewport and no object, this mode gives the current scale alone, even while reference
  // scales are let in.
  EXPECT_EQ(context.GetScales(CVyObjectAnnotationContext::kObjectScales), QStringList{"1:50"});
  EXPECT_TRUE(CVyObjectAnnotationContext(OdDbObjectId(), OdDbObjectId()).GetScales(0).isEmpty());
}

TEST_F(DrawingListsTest, AnObjectMadeAnnotativeCarriesTheCurrentScaleAndCanBeMadePlainAgain)
{
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  reference->setBlockTableRecord(db->getModelSpaceId());
  const OdDbObjectId id = space->appendOdDbEntity(reference);
  // Both objects are open for writing until released. The calls below get just the id and have to
  // open the entity themselves, so the pointers must be let go first.
  space.release();
  reference.release();

  // Starts as true so that the false expected below proves that the call wrote the result.
  bool annotative = true;
  EXPECT_FALSE(CVyObjectAnnotationContext::IsAnnotative(id, &annotative));
  EXPECT_FALSE(annotative);
  // The last argument asks for the current scale to be added, which is why the object then lists
  // 1:50.
  ASSERT_TRUE(CVyObjectAnnotationContext::SetAnnotative(id, true, true));
  EXPECT_TRUE(CVyObjectAnnotationContext::IsAnnotative(id, &annotative));
  EXPECT_TRUE(annotative);
  EXPECT_TRUE(CVyObjectAnnotationContext::IsAnnotative(id));
  EXPECT_EQ(
    CVyObjectAnnotationContext(OdDbObjectId(), id).GetScales(CVyObjectAnnotationContext::kObjectScales),
    QStringList{"1:50"});

  // Set again without adding: still the one scale.
  ASSERT_TRUE(CVyObjectAnnotationContext::SetAnnotative(id, true, false));
  EXPECT_EQ(CVyObjectAnnotationContext(OdDbObjectId(), id).GetScales(2).size(), 1);

  ASSERT_TRUE(CVyObjectAnnotationContext::SetAnnotative(id, false, false));
  EXPECT_FALSE(CVyObjectAnnotationContext::IsAnnotative(id, &annotative));
  EXPECT_FALSE(annotative);
  // A null id has nothing to change, and the call reports that by returning false.
  EXPECT_FALSE(CVyObjectAnnotationContext::SetAnnotative(OdDbObjectId(), true, true));
}
} // namespace
