/*
 * Shows the closing notes of the wizard and passes two events on to its dialog: entering the page
 * sets the help topic, and committing it saves the settings. The texts are fixed at construction,
 * so initPage has nothing to refresh.
 */
#include "Dataextract/Wizard/cvyfinishpage.h"

#include <QCoreApplication>

#include "Dataextract/Wizard/cvydlgdataextraction.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuiverticallayout.h"

using namespace VyUIKit;

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyFinishPage", text); }

CVyUILabel* label(const QString& text = QString())
{
  auto* view = new CVyUILabel;
  view->setText(text);
  // Long texts wrap instead of being cut at the page's edge.
  view->setWordWrap(true);
  view->setTextAlignment(CVyUIBaseView::kAlignLeft);
  return view;
}
} // namespace

CVyFinishPage::CVyFinishPage(CVyDlgDataExtraction* dialog) : CVyTemplatePages(dialog)
{
  setContentsMargins(10, 10, 10, 10);
  auto* column = new CVyUIVerticalLayout;
  column->addView(label(tr("Click Finish to complete the extraction.")));
  column->addView(label());
  column->addView(label(
    tr("If you chose to insert table, you will be prompted for an insertion point after you click Finish.")));
  column->addView(label(tr("Any external files to create will be created when clicking Finish.")));
  // The empty label with stretch 1 takes the spare height and keeps the texts at the top.
  column->addView(label(), 1);
  addView(column, 1);
}

CVyFinishPage::~CVyFinishPage() = default;

void CVyFinishPage::initPage()
{
  if (m_pDialog)
    m_pDialog->setHelpId(1623);
}

// Without a dialog there is nothing to save to, and the call does nothing.
void CVyFinishPage::commitPage()
{
  if (m_pDialog)
    m_pDialog->saveSettings();
}

CVyString CVyFinishPage::getWindowTitle() { return CVyString(tr("Finish")); }
