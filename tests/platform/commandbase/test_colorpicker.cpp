/*
 * Checks which answers the colour picker takes and what colour it holds afterwards. Answers are
 * queued under the picker's kind before exec, which then returns without a user; the last test
 * also types into the picker's field and calls accept directly. In both ways an answer that is
 * refused leaves the earlier colour in place.
 */
#include <QColor>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "cvyqtcolorpicker.h"
#include "cvyscriptedanswers.h"
#include "support/scriptedanswerstest.h"

namespace
{
using ColorPickerTest = noru::test::ScriptedAnswersTest;

const QString kKind = QStringLiteral("CVyQtColorPicker");

TEST_F(ColorPickerTest, AnswersTheScriptedTrueColourIndexOrByLayer)
{
  // One answer with the picker's two switches: indexOnly rules out true colours, allowMeta admits
  // ByLayer and ByBlock.
  struct Case
  {
    QVariant answer;
    bool indexOnly;
    bool allowMeta;
    int result;
    QString color;
  };
  // Indices run from 1 to 255, so 0 and 256 are refused, as is a component of 300. Spaces around
  // components are dropped and the case of ByBlock is put right.
  const Case cases[] = {
    {QStringLiteral("1,2,3"), false, true, QDialog::Accepted, "1,2,3"},
    {QStringLiteral(" 255, 0 ,128 "), false, true, QDialog::Accepted, "255,0,128"},
    {QStringLiteral("7"), false, true, QDialog::Accepted, "7"},
    {QStringLiteral("255"), true, false, QDialog::Accepted, "255"},
    {QStringLiteral("ByLayer"), false, true, QDialog::Accepted, "ByLayer"},
    {QStringLiteral("byblock"), false, true, QDialog::Accepted, "ByBlock"},
    {QColor(10, 20, 30), false, true, QDialog::Accepted, "10,20,30"},
    // Refused: the choice stays the colour it was given.
    {QStringLiteral("ByLayer"), false, false, QDialog::Rejected, "5"},
    {QStringLiteral("1,2,3"), true, true, QDialog::Rejected, "5"},
    {QStringLiteral("0"), false, true, QDialog::Rejected, "5"},
    {QStringLiteral("256"), false, true, QDialog::Rejected, "5"},
    {QStringLiteral("1,2"), false, true, QDialog::Rejected, "5"},
    {QStringLiteral("1,2,300"), false, true, QDialog::Rejected, "5"},
    {QStringLiteral("red"), false, true, QDialog::Rejected, "5"},
  };
  for (const Case& c : cases) {
    CVyQtColorPicker picker(nullptr, Qt::black, c.indexOnly, c.allowMeta);
    // The colour held before the answer, so a refused one must still read "5".
    OdCmColor five;
    five.setColorIndex(5);
    picker.setColor(five);
    // Accepted is queued even for the bad answers, so a Rejected result comes from the picker's
    // own check.
    CVyScriptedAnswers::PushResult(kKind, QDialog::Accepted, c.answer);
    EXPECT_EQ(picker.exec(), c.result) << c.answer.toString().toStdString();
    EXPECT_EQ(picker.getColor(), c.color) << c.answer.toString().toStdString();
  }
  CVyScriptedAnswers::ClearDefaultedQuestions();
}

TEST_F(ColorPickerTest, CancelKeepsTheColourAndOkRefusesATypedTextItDoesNotAllow)
{
  CVyQtColorPicker picker(nullptr, Qt::black, false, true);
  OdCmColor byBlock(OdCmEntityColor::kByBlock);
  picker.setColor(byBlock);
  // The queued colour is a good one, so keeping ByBlock is due to the cancelling alone.
  CVyScriptedAnswers::PushResult(kKind, QDialog::Rejected, QStringLiteral("1,2,3"));
  EXPECT_EQ(picker.exec(), QDialog::Rejected);
  EXPECT_EQ(picker.getColor(), QStringLiteral("ByBlock"));

  // As the user types: a text that is no colour keeps the dialog open.
  auto* field = picker.findChild<QLineEdit*>();
  ASSERT_NE(field, nullptr);
  // Three parts with an empty one in the middle, which is not taken for a colour.
  field->setText(QStringLiteral("1,,2"));
  picker.accept();
  EXPECT_NE(picker.result(), QDialog::Accepted);
  EXPECT_EQ(picker.getColor(), QStringLiteral("ByBlock"));
  // The same picker takes a good text after a refused one.
  field->setText(QStringLiteral("40"));
  picker.accept();
  EXPECT_EQ(picker.result(), QDialog::Accepted);
  EXPECT_EQ(picker.getColor(), QStringLiteral("40"));
}
} // namespace
