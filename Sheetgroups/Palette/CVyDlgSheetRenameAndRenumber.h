#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "OdString.h"
#include "SmSheetSet.h"
#include "Sheetgroups/Core/sheetgroups_export.h"
#include "Sheetgroups/Palette/CVyUISheetGroupTreeModel.h"
#include "cvydialog.h"
#include "cvystring.h"

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
namespace VyUIKit
{
class CVyUITreeView;
}

// "Drawing Sheet - Rename and Renumber": the number and title of the sheets under one parent, one
// at a time with Back and Next, and the renames of each sheet's layout and drawing file to match.
// A sheet's changes are saved when it is left. The renames of files and layouts are staged: a
// failed save undoes its own, Cancel (or undoStagedRenames) undoes all of them, newest first,
// and points the sheet set back at the files and layouts as they were.
class SHEETGROUPS_EXPORT CVyDlgSheetRenameAndRenumber : public CVyDialog
{
  Q_OBJECT
public:
  enum Navigation
  {
    kBack = 0,
    kCurrent = 1,
    kNext = 2
  };
  static constexpr short kResultOk = 5100;     // RTNORM
  static constexpr short kResultError = -5001; // RTERROR
  static constexpr int kElideWidth = 380;

  CVyDlgSheetRenameAndRenumber(CVyUISheetGroupTreeItem* item, VyUIKit::CVyUITreeView* view,
                               dst::OdSmDatabase* db, CVyUISheetGroupTreeModel* model);
  ~CVyDlgSheetRenameAndRenumber() override;
  int GetHelpId() const override { return 134383; }

  void navigate(Navigation navigation);
  // Validates and saves the sheet at index; kResultOk or kResultError (the message was shown).
  short saveData(int index);
  void autoUpdateFields();
  // box: the layout-title or file-title box; null for both.
  void setConditionalTeData(QCheckBox* box);
  void setBoundedText(const QString& text, QLineEdit* field, int maximum, bool autoUpdate);
  // The layout's name as the drawing holds it (its open document first); empty when not found.
  static CVyString getDwgSheetAssociatedLayoutName(dst::OdSmDbLayoutReference* reference);
  void clickedOk();
  void reject() override;

  // Undoes every staged rename, newest first; false when one could not be undone (said).
  bool undoStagedRenames();
  bool hasStagedRenames() const { return !m_staged.empty(); }

  // Whether a drawing can be written (empty: the system services' write access). Tests put in
  // their own, since a process running as root may write every file.
  using WriteCheck = std::function<bool(const QString& path)>;
  static void setWriteCheck(const WriteCheck& check);

  // The full value of the sheet name, file name or folder field (the field shows it elided).
  static QString fullValue(const QLineEdit* field);

  int currentIndex() const { return m_currentIndex; }
  int lastIndex() const { return m_lastIndex; }
  const std::vector<CVyUISheetGroupTreeItem*>& sheets() const { return m_sheets; }
  QLineEdit* numberField() const { return m_number; }
  QLineEdit* titleField() const { return m_title; }
  QLineEdit* sheetNameField() const { return m_sheetName; }
  QLineEdit* fileNameField() const { return m_fileName; }
  QLineEdit* folderField() const { return m_folder; }
  QCheckBox* layoutTitleBox() const { return m_layoutTitle; }
  QCheckBox* layoutPrefixBox() const { return m_layoutPrefix; }
  QCheckBox* fileTitleBox() const { return m_fileTitle; }
  QCheckBox* filePrefixBox() const { return m_filePrefix; }
  QPushButton* backButton() const { return m_back; }
  QPushButton* nextButton() const { return m_next; }

private:
  // One rename made on disk (or in an open document), with what the sheet set held before it.
  struct Staged
  {
    int save = 0; // which saveData made it
    bool file = false;
    // A file rename: from, to, and the references pointed from the old file to the new one.
    QString from, to;
    std::vector<std::pair<dst::OdSmDbLayoutReferencePtr, OdString>> repointed;
    // A layout rename: in the drawing (empty when the layout was not found there), the layout's
    // handle and old name; the reference's name and handle and the item's state before.
    QString drawing;
    OdString handle;
    QString oldLayoutName;
    dst::OdSmDbLayoutReferencePtr reference;
    OdString referenceName, referenceHandle;
    CVyUISheetGroupTreeItem* item = nullptr;
    SheetState state = kStateUnset;
  };

  void setupUi();
  QCheckBox* makeBox(const QString& text, const wchar_t* key);
  void setFullValue(QLineEdit* field, const QString& value);
  QString sheetNameSource() const;
  QString fileNameSource() const;
  dst::OdSmSheet* sheetAt(int index) const;
  dst::OdSmDbLayoutReferencePtr currentReference() const;
  bool undoOne(Staged& staged);
  bool undoSave(int save);
  void fail(const QString& message) const;

  int m_currentIndex = -1;
  int m_lastIndex = -1;
  CVyUISheetGroupTreeItem* m_item = nullptr;
  VyUIKit::CVyUITreeView* m_view = nullptr;
  dst::OdSmDatabase* m_db = nullptr;
  CVyUISheetGroupTreeModel* m_model = nullptr;
  QLineEdit* m_number = nullptr;
  QLineEdit* m_title = nullptr;
  QLineEdit* m_sheetName = nullptr;
  QLineEdit* m_fileName = nullptr;
  QLineEdit* m_folder = nullptr;
  QCheckBox* m_layoutTitle = nullptr;
  QCheckBox* m_layoutPrefix = nullptr;
  QCheckBox* m_fileTitle = nullptr;
  QCheckBox* m_filePrefix = nullptr;
  QPushButton* m_back = nullptr;
  QPushButton* m_next = nullptr;
  std::vector<CVyUISheetGroupTreeItem*> m_sheets;
  std::vector<Staged> m_staged;
  int m_saves = 0;
};
