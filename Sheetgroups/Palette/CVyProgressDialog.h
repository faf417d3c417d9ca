#pragma once

#include <list>
#include <map>

#include <QProgressDialog>
#include <QString>

#include "SmSheetSet.h"
#include "Sheetgroups/Core/sheetgroups_export.h"
#include "cvystring.h"

class CVyUISheetGroupTreeItem;
class CVyUISheetGroupTreeModel;

// One sheet the resave did not write: its title, its drawing and why.
struct CVyResaveStatus
{
  QString title;
  QString path;
  QString message;
};
using CVyResaveStatusList = std::list<CVyResaveStatus>;

// The progress of "Resave All Drawing Sheets": every sheet's drawing written again, once per
// drawing, with the sheet set's current record for it. "Stop" ends the pass after the sheet in
// hand. Modal, so nothing in the palette changes under the pass while it processes events.
class SHEETGROUPS_EXPORT CVyProgressDialog : public QProgressDialog
{
public:
  CVyProgressDialog(QWidget* parent, const CVyString& title);
  ~CVyProgressDialog() override;

  // The whole pass over the model's sheets (their states refreshed first): one entry for each sheet
  // that was not resaved. stopped: Stop was pressed before every sheet was reached.
  CVyResaveStatusList processProgressBar(CVyUISheetGroupTreeModel* model, bool& stopped);
  // The sheets below item added to the total.
  void updateTotalNumberSteps(const CVyUISheetGroupTreeItem* item);
  // The entry of a sheet not resaved, appended: state 8 missing, 2 held by another user, 22
  // excluded from publishing; reason, when given, is the message.
  static void updateSheetStatusMsgList(const QString& title, const QString& path, int state,
                                       CVyResaveStatusList& list, const QString& reason = QString());
  // Label and bar (the current step, at most the total), then pending events.
  void updateProgressValue(const QString& text);
  static void showWriteProtectedMsg();

  int currentStep() const { return m_currentStep; }
  int totalSteps() const { return m_totalSteps; }

private:
  struct Pending
  {
    dst::OdSmComponentPtr node;
    int state = 0;
  };
  void collect(const CVyUISheetGroupTreeItem* item, std::vector<Pending>& out) const;
  // One sheet of the pass; written: the drawings already handled, with the reason of a failed
  // write (empty when it was written).
  void updateProgressBar(const Pending& sheet, CVyResaveStatusList& list,
                         std::map<QString, QString>& written);

  int m_currentStep = 0;
  int m_totalSteps = 0;
};
