#pragma once

#include <tuple>
#include <vector>

#include <QMap>
#include <QPair>
#include <QString>

#include "DbDatabase.h"
#include "Sheetgroups/Core/sheetgroups_export.h"
#include "Sheetgroups/Palette/CVyDlgAddModelViewLocation.h"
#include "cvydialog.h"

class CVyPreviewWidget;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// "Select Block": a drawing file, typed or browsed, taken as a whole or for one or more of its
// blocks. Returns its result to the caller, which stores it.
class SHEETGROUPS_EXPORT CVyDlgSheetViewSelectBlock : public CVyDialog
{
public:
  using ChosenBlock = QPair<QString, QString>; // block name, block record handle

  CVyDlgSheetViewSelectBlock(QWidget* parent, const QString& drawingFile, bool severalBlocks);
  ~CVyDlgSheetViewSelectBlock() override;
  int GetHelpId() const override { return 134391; }

  const QString& getDrawingFileName() const { return m_drawingFileName; }
  const std::vector<ChosenBlock>& getSelectedBlockName() const { return m_selectedBlocks; }

  void OnBrowseBtnClick();
  void OnOk();
  void OnCancel();
  void OnLineEditTextChanged(const QString& sNewDrawing);
  void OnSelectDrawingRBToggled(bool bChecked);
  void OnChooseBlockRBToggled(bool bChecked);
  void OnBlockselectionChanged();

  QLineEdit* fileField() const { return m_pFileNameEdit; }
  QListWidget* blockList() const { return m_pBlockList; }
  QRadioButton* drawingButton() const { return m_pSelectDrawingRB; }
  QRadioButton* blocksButton() const { return m_pChooseBlockRB; }

private:
  void createUi();
  void updatePreview();
  void clearPreview();

  QString m_drawingFileName;
  std::vector<ChosenBlock> m_selectedBlocks;
  OdDbDatabasePtr m_pDrawingDb;
  QLineEdit* m_pFileNameEdit = nullptr;
  QPushButton* m_pBrowseBtn = nullptr;
  QRadioButton* m_pSelectDrawingRB = nullptr;
  QRadioButton* m_pChooseBlockRB = nullptr;
  CVyPreviewWidget* m_pPreview = nullptr;
  QListWidget* m_pBlockList = nullptr;
};

// "List of Blocks": a list of callout blocks (drawing file, block name, block handle), edited.
class SHEETGROUPS_EXPORT CVyDlgSheetViewListOfBlocks : public CVyDlgAddModelViewLocation
{
public:
  using Block = std::tuple<QString, QString, QString>;

  CVyDlgSheetViewListOfBlocks(QWidget* parent, const std::vector<Block>& blocks);
  ~CVyDlgSheetViewListOfBlocks() override;
  int GetHelpId() const override { return 134390; }

  std::vector<Block>& getAddedBlocks() { return m_addedBlocks; }

  void OnOk();
  void OnAddBtnClick();
  void OnListItemSelectionChanged();
  // A list row's text: "name (file)", or "(file)" for a whole drawing.
  static QString rowText(const QString& file, const QString& name);

private:
  void fillListWidget();

  std::vector<Block> m_addedBlocks;
  QMap<QString, OdDbDatabasePtr> m_loadedDrawings;
  CVyPreviewWidget* m_pBlockPreview = nullptr;
};
