#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace vycommands
{
// The sheet set palette's publish list as SSMPUBLISH reads it.
struct PublishList
{
  struct Sheet
  {
    QString file;
    QString layout;
    QString title;
  };
  QString pageSetupFile; // "Imported": the page layout override file and page setup
  QString pageSetup;
  std::vector<Sheet> sheets; // "Info", in list order
  bool fileOutput = false;   // the sheets carry titles: the output is a file
};

// A list is the palette's, never a user's file of any size: bounded in bytes and sheets.
constexpr long long kMaxPublishListBytes = 16 * 1024 * 1024;
constexpr int kMaxPublishSheets = 10000;

// Reads the list's text; false with why when it is not a publish list or holds too many sheets.
bool readPublishList(const QByteArray& text, PublishList& list, QString& why);
} // namespace vycommands
