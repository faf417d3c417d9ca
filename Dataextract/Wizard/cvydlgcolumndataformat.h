/*
 * Declares a click-reporting list and the dialog that chains three of them to pick a column's
 * format. The dialog keeps the chosen texts as members, updated on each click, so the caller reads
 * them through the getters once the dialog has closed.
 */
#pragma once

#include "Dataextract/Settings/dataextract_export.h"

#include <QStringList>

#include "Dataextract/Wizard/cvyuitreemodel.h"
#include "sharedui/cvyuidialog.h"

namespace VyUIKit
{
class CVyUIPushButton;
class CVyUITextEdit;
class CVyUIVerticalLayout;
} // namespace VyUIKit

// A flat single-choice list that reports a click as the item's text.
class DATAEXTRACT_EXPORT CVyColumnDataFormatTreeView : public CVyUIDETreeView
{
public:
  explicit CVyColumnDataFormatTreeView(VyUIKit::CVyUIVerticalLayout* parent);
  ~CVyColumnDataFormatTreeView() override;

  void initTreeView(const QStringList& names);
  void clearTreeView();
  void onItemClicked(const QModelIndex& index);
  VyUIKit::CVyUISignal<void(QString)>& treeItemClicked() { return m_clicked; }
  CVyUITreeModel* model() const { return m_pModel; }

private:
  // Owned: created in the constructor and deleted in the destructor.
  CVyUITreeModel* m_pModel;
  // Not owned; the constructor only stores it.
  VyUIKit::CVyUIVerticalLayout* m_pParent;
  VyUIKit::CVyUISignal<void(QString)> m_clicked;
};

// "Column Data Format": a data type, one of its formats and one of that format's precisions.
// The choices are kept with the dialog only.
class DATAEXTRACT_EXPORT CVyDlgColumnDataFormat : public VyUIKit::CVyUIDialog
{
public:
  CVyDlgColumnDataFormat();
  ~CVyDlgColumnDataFormat() override;
  void setupUi() override;
  int GetHelpId() const override { return 0; }

  void initDataTypeTreeView();
  void initFormatTreeView(const QString& dataType);
  void initAdditionalTreeView(const QString& format);
  void OnTreeItemClicked(const QString& text);
  // Copies nothing, as the clicks have already stored the choices. After Cancel the getters return
  // the clicked values as well, so the dialog's result decides whether to use them.
  void OnOk() { accept(); }
  void OnCancel() { reject(); }

  const QString& dataType() const { return m_dataType; }
  const QString& format() const { return m_format; }
  const QString& additionalFormat() const { return m_additional; }
  int dataTypeIndex() const { return m_dataTypeIndex; }
  const QStringList& formatNames() const { return m_formats; }
  const QStringList& additionalNames() const { return m_additionals; }
  CVyColumnDataFormatTreeView* dataTypeList() const { return m_pTypes; }
  CVyColumnDataFormatTreeView* formatList() const { return m_pFormats; }
  CVyColumnDataFormatTreeView* additionalList() const { return m_pAdditionals; }

private:
  void createLayouts();

  // The names now offered. OnTreeItemClicked looks a clicked text up in these lists, so they have
  // to match what the views show.
  QStringList m_types;
  QStringList m_formats;
  QStringList m_additionals;
  QString m_dataType;
  QString m_format;
  QString m_additional;
  // Position of the type in the table of data types; -1 until a known type is clicked.
  int m_dataTypeIndex = -1;
  // The controls below are null until setupUi has run.
  CVyColumnDataFormatTreeView* m_pTypes = nullptr;
  CVyColumnDataFormatTreeView* m_pFormats = nullptr;
  CVyColumnDataFormatTreeView* m_pAdditionals = nullptr;
  VyUIKit::CVyUITextEdit* m_pPreview = nullptr;
  VyUIKit::CVyUIPushButton* m_pOk = nullptr;
  VyUIKit::CVyUIPushButton* m_pCancel = nullptr;
};
