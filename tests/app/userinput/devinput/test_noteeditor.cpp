/*
 * Edits the text of a drawing entity through GetNoteEditor, with Qt key and mouse events in place
 * of a user. note() puts a text into model space, a wait is queued that feeds events to the
 * engine, and edit() starts the request, which runs that wait and returns its code. The wait has
 * to be queued before edit() is called, because the call comes back only with the result. Both
 * kinds of wait here compare the size of recordingHub.sent before and after their events, so the
 * answer is what the editor posted.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>

#include "DbBlockTableRecord.h"
#include "DbText.h"
#include "support/userinput/trackertestsupport.h"

using namespace noru::test::userinput;

namespace
{
class NoteEditorTest : public RecordingInputTest
{
protected:
  void SetUp() override
  {
    RecordingInputTest::SetUp();
    document->view.setFieldHeight(10.0);
  }
  // The text is appended to model space first and then opened again by its id, so the caller holds
  // the stored object, open for write, and can read the edited text back from it.
  OdSmartPtr<OdDbEntity> note(const OdGePoint3d& at, const wchar_t* text = L"old")
  {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(drawing->getModelSpaceId().openObject(OdDb::kForWrite));
    OdSmartPtr<OdDbText> entity = OdDbText::createObject();
    entity->setPosition(at);
    entity->setHeight(1.0);
    entity->setTextString(text);
    const OdDbObjectId id = space->appendOdDbEntity(entity.get());
    return OdDbEntity::cast(id.openObject(OdDb::kForWrite));
  }
  // A wait in which the events reach the editor; the answer is what it posted.
  void keys(const QString& typed, int endKey = Qt::Key_Return, std::function<void()> during = {})
  {
    // Captured by copy, since the wait runs inside edit(), after keys() has returned.
    testHost.scriptedWaits.push_back([=](CVyUserIOImpl* engine) {
      if (during)
        during();
      // Counted after during() has run, so that only what the key events post can become the
      // answer.
      const std::size_t before = recordingHub.sent.size();
      // One press for each character, with key code 0 and the character as its text.
      for (QChar c : typed) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        engine->UpdateTrackers(&key);
      }
      QKeyEvent end(QEvent::KeyPress, endKey, Qt::NoModifier);
      engine->UpdateTrackers(&end);
      // With nothing newly posted the answer is -5001, so a silent editor fails the test instead
      // of reusing an older answer.
      return recordingHub.sent.size() > before ? recordingHub.sent.back().chain : typeAnswer(-5001);
    });
  }
  int edit(OdSmartPtr<OdDbEntity>& entity, int mode = 0)
  {
    return document->io.GetNoteEditor(entity, mode, 0, CVyString(L"Text"), nullptr, nullptr, false);
  }
};

TEST_F(NoteEditorTest, WithoutADrawingTheRequestFails)
{
  document->database = nullptr;
  OdSmartPtr<OdDbEntity> entity = OdDbText::createObject();
  EXPECT_EQ(-5001, edit(entity));
  EXPECT_EQ(1, document->io.GetInputContextCount()) << "no request left open";
  // No wait is queued for this test, so the request has to fail before it gets that far.
  EXPECT_EQ(0, testHost.waits);
}

TEST_F(NoteEditorTest, EnterAcceptsTheTypedText)
{
  OdSmartPtr<OdDbEntity> entity = note(OdGePoint3d(0, 0, 0), L"");
  keys(QStringLiteral("abc"));
  EXPECT_EQ(5100, edit(entity));
  EXPECT_EQ(OdString(L"abc"), OdDbText::cast(entity.get())->textString());
  EXPECT_EQ(1, recordingHub.uiDisabled);
  EXPECT_EQ(1, recordingHub.uiEnabled) << "the interface comes back on";
  EXPECT_EQ(1, document->io.GetInputContextCount());
}

TEST_F(NoteEditorTest, EscapeCancelsAndAClickElsewhereEndsWithNone)
{
  OdSmartPtr<OdDbEntity> entity = note(OdGePoint3d(0, 0, 0));
  keys(QStringLiteral("zz"), Qt::Key_Escape);
  EXPECT_EQ(-5002, edit(entity));
  EXPECT_EQ(OdString(L"old"), OdDbText::cast(entity.get())->textString()) << "a cancelled edit changes nothing";

  // keys() sends key events only, so this wait is written out for a mouse press away from the
  // note.
  testHost.scriptedWaits.push_back([this](CVyUserIOImpl* engine) {
    const std::size_t before = recordingHub.sent.size();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(390, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    engine->UpdateTrackers(&press);
    return recordingHub.sent.size() > before ? recordingHub.sent.back().chain : typeAnswer(-5001);
  });
  EXPECT_EQ(5000, edit(entity));
  // One for the cancelled edit and one for the edit ended by the click.
  EXPECT_EQ(2, recordingHub.uiEnabled);
}

TEST_F(NoteEditorTest, ANoteOutOfSightIsShownAndTheViewComesBack)
{
  OdSmartPtr<OdDbEntity> entity = note(OdGePoint3d(500, 500, 0));
  const OdGePoint3d target = document->view.target();
  const double height = document->view.fieldHeight();
  bool visibleDuringEdit = false;
  keys(QStringLiteral("x"), Qt::Key_Return, [&] {
    // The probe lies half the text height above the insertion point, and its x must fall within
    // the 400 pixels.
    visibleDuringEdit = document->view.WorldToScreen(OdGePoint3d(500.5, 500.5, 0)).x() > 0 &&
                        document->view.WorldToScreen(OdGePoint3d(500.5, 500.5, 0)).x() < 400;
  });
  EXPECT_EQ(5100, edit(entity));
  EXPECT_TRUE(visibleDuringEdit);
  EXPECT_TRUE(document->view.target().isEqualTo(target));
  EXPECT_DOUBLE_EQ(height, document->view.fieldHeight());

  // A view the user changed during the edit stays as it is.
  keys(QStringLiteral("y"), Qt::Key_Return, [&] { document->view.Dolly(OdGeVector3d(1, 0, 0)); });
  EXPECT_EQ(5100, edit(entity));
  EXPECT_FALSE(document->view.target().isEqualTo(target));
}

TEST_F(NoteEditorTest, ModeThreeNeverZooms)
{
  OdSmartPtr<OdDbEntity> entity = note(OdGePoint3d(500, 500, 0));
  const double height = document->view.fieldHeight();
  // Starts at 0, so the comparison also fails if the wait never ran.
  double during = 0;
  keys(QStringLiteral("x"), Qt::Key_Return, [&] { during = document->view.fieldHeight(); });
  EXPECT_EQ(5100, edit(entity, 3));
  EXPECT_DOUBLE_EQ(height, during);
}
} // namespace
