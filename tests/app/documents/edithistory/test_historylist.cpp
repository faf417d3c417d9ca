// Browsing lists of earlier inputs, and the name of a SETVAR token's undo record.

#include <gtest/gtest.h>

#include <QtCore/QString>

#include "documents/cvyhistorylist.h"
#include "documents/cvyundorecordname.h"

TEST(HistoryList, RepeatsKeepOneEntryAndBrowsingStopsAtBothEnds)
{
  CVyHistoryImplT<QString> list;
  QString item;
  EXPECT_FALSE(list.Prev(item));
  EXPECT_FALSE(list.Next(item));
  list.Add("LINE");
  list.Add("LINE");
  list.Add("CIRCLE");
  ASSERT_EQ(list.Items().size(), 2u);

  ASSERT_TRUE(list.Prev(item));
  EXPECT_EQ(item, "CIRCLE");
  ASSERT_TRUE(list.Prev(item));
  EXPECT_EQ(item, "LINE");
  ASSERT_TRUE(list.Prev(item)); // the oldest keeps being offered
  EXPECT_EQ(item, "LINE");
  ASSERT_TRUE(list.Next(item));
  EXPECT_EQ(item, "CIRCLE");
  EXPECT_FALSE(list.Next(item));
  EXPECT_EQ(list.Position(), 2u);

  list.Prev(item);
  list.Add("ARC"); // an add goes back to the end
  EXPECT_EQ(list.Position(), 3u);
  ASSERT_TRUE(list.Prev(item));
  EXPECT_EQ(item, "ARC");
}

TEST(SetVarUndoName, TrimsInItsOrder)
{
  struct Case
  {
    const char* token;
    const char* name;
  };
  const Case cases[] = {
    {"'_.SETVAR", "SETVAR"},  {"'._SETVAR", "_SETVAR"}, {"SETVAR \n", "SETVAR "},
    {"SETVAR\n  ", "SETVAR"}, {"''__..SETVAR", "SETVAR"}, {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(VySetVarUndoRecordName(CVyString(QString(c.token))).toQString(), QString(c.name));
  }
}
