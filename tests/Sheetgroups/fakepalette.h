#pragma once

// A palette that records what the module asks of it.
#include <QStringList>

#include "Sheetgroups/Core/CVyPaletteSheetGroup.h"

class FakePalette : public CVyPaletteSheetGroup
{
public:
  static FakePalette* s_last;
  FakePalette() { s_last = this; }
  // The pack-and-go record it hands out, and the modes it was asked for.
  CVyPackAndGoSSMInfo* packAndGo = nullptr;
  std::vector<int> packAndGoModes;
  CVyPackAndGoSSMInfo* getSSMInfoForPnG(int mode) override
  {
    packAndGoModes.push_back(mode);
    return packAndGo;
  }
  ~FakePalette() override
  {
    if (s_last == this)
      s_last = nullptr;
  }
  int openSheetGroupFromFile(const QString& path) override
  {
    opened << path;
    return 2;
  }
  void openSheetGroup() override { ++chooseAndOpen; }
  bool reloadSmDb(const QString& path) override
  {
    reloads << path;
    return true;
  }
  void closeSheetGroup(dst::OdSmDatabase*) override { ++closes; }
  void startPollTimer() override { ++pollRestarts; }
  void refreshSheetList(bool) override { ++listRefreshes; }
  QString getCurrentSheetSetPath() const override { return current; }
  void updateOpenedSheetSetLockIcon(bool locked) override { lockMarks << locked; }
  std::vector<dst::OdSmDatabasePtr> getOpenedSheetSetDbs() const override { return dbs; }
  bool isForcePaletteShow() const override { return forceShow; }
  void setForcePaletteShow(bool show) override { forceShow = show; }
  void connectOdSmDbListUpdated(const ListListener& listener) override
  {
    ++listeners;
    connected.push_back(listener);
  }
  void setLocation(const QString& folder) override { locations << folder; }
  bool isPanelVisible() const override { return visible; }
  void showPanel() override { visible = true; }
  void hidePanel() override { visible = false; }
  void setPanelEnabled(bool) override {}
  bool askYesNo(const QString& text) override
  {
    questions << text;
    return false;
  }

  int askLostAssociation(const QString& text) override
  {
    questions << text;
    return lostAnswer;
  }

  QStringList opened, reloads, locations, questions;
  int lostAnswer = 2;
  QList<bool> lockMarks;
  std::vector<dst::OdSmDatabasePtr> dbs;
  std::vector<ListListener> connected;
  QString current;
  int chooseAndOpen = 0, closes = 0, pollRestarts = 0, listRefreshes = 0, listeners = 0;
  bool forceShow = false, visible = false;
};
