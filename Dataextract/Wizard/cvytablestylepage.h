#pragma once

#include "Dataextract/Settings/dataextract_export.h"

#include <functional>
#include <memory>

#include "DbDatabase.h"
#include "DbObjectId.h"
#include "Dataextract/Settings/cvyextractionsettings.h"
#include "Dataextract/Wizard/cvytemplatepages.h"

class OdDbTableStyle;
namespace VyUIKit
{
class CVyUICheckBox;
class CVyUIComboBox;
class CVyUILabel;
class CVyUIPushButton;
class CVyUITextEdit;
} // namespace VyUIKit

// A sample table of a style, in a drawing of its own, for the page's picture.
class DATAEXTRACT_EXPORT CVyTablePreview
{
public:
  // A scratch drawing holding a table of the style: rows of the title, header and data cell
  // styles (the scratch drawing's own style for a null or unreadable one); null when it could
  // not be made.
  static OdDbDatabasePtr tablePreview(OdDbTableStyle* style, int columns, int rows, int titleId, int headerId,
                                      int dataId);
  static OdDbObjectId copyTableStyle(OdDbTableStyle* style, OdDbDatabase* database);
  static QString GetCellStyleName(int id);
  static bool IsMergeEnabled(const QString& name);
};

// Table Style: the drawing's table style for the inserted table, its title, the cell styles of
// the first, second and other rows, and the property names as a header row.
class DATAEXTRACT_EXPORT CVyTableStylePage : public CVyTemplatePages
{
public:
  explicit CVyTableStylePage(CVyDlgDataExtraction* dialog);
  ~CVyTableStylePage() override;

  void initPage() override;
  void commitPage() override;
  CVyString getWindowTitle() override;
  // The picture once the page is shown and laid out.
  void onInitialised() override;
  void resizeEvent(VyUIKit::CVyUIResizeEvent* event) override;

  CVyTableStyleSettings* settings() const { return m_settings.get(); }
  VyUIKit::CVyUIComboBox* styleBox() const { return m_pStyle; }
  VyUIKit::CVyUIComboBox* firstRowBox() const { return m_pFirst; }
  VyUIKit::CVyUIComboBox* secondRowBox() const { return m_pSecond; }
  VyUIKit::CVyUIComboBox* otherRowsBox() const { return m_pOther; }
  VyUIKit::CVyUITextEdit* titleEdit() const { return m_pTitle; }
  VyUIKit::CVyUICheckBox* headerBox() const { return m_pHeader; }
  VyUIKit::CVyUIPushButton* stylesButton() const { return m_pStyles; }
  VyUIKit::CVyUILabel* previewLabel() const { return m_pPreview; }

  void populateStyleComboBox();
  // Fills the three cell style lists from the chosen style and selects the recorded cell styles
  // again, those of the record with fromRecord (the style's own defaults for one it does not have).
  void populateCellStyleComboBox(bool fromRecord = false);
  void updateUI();
  void updatePreview();
  void tableStyleClicked();
  void onStyleChanged();

  // How the table style dialog is opened; by default the drafting options command, run to its end
  // before the page reads the styles again.
  static void setTableStyleDialog(std::function<void()> open);

private:
  void createUI();

  std::unique_ptr<CVyTableStyleSettings> m_settings;
  VyUIKit::CVyUIComboBox* m_pStyle = nullptr;
  VyUIKit::CVyUIPushButton* m_pStyles = nullptr;
  VyUIKit::CVyUITextEdit* m_pTitle = nullptr;
  VyUIKit::CVyUIComboBox* m_pFirst = nullptr;
  VyUIKit::CVyUIComboBox* m_pSecond = nullptr;
  VyUIKit::CVyUIComboBox* m_pOther = nullptr;
  VyUIKit::CVyUICheckBox* m_pHeader = nullptr;
  VyUIKit::CVyUILabel* m_pPreview = nullptr;
  bool m_filling = false;
};
