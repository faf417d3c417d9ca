/*
 * Builds the last wizard page: a read-only HTML summary of the work database, made afresh on each
 * initPage. Summary::build writes it from top to bottom, with the tree of sheets and subsets
 * first, then the details of the set, the subsets when an example was used, the settings for new
 * sheets and the custom properties. It is not a pure reader: in the example flow the subset pass
 * also stores new sheet locations in the work database, and the save on Finish then writes them.
 */
#include <functional>

#include <QCoreApplication>
#include <QDir>

#include "Sheetgroups/Dialogs/CVySheetGroupDlgUtils.h"
#include "Sheetgroups/Wizard/CVySSMPageCommonInfo.h"
#include "Sheetgroups/Wizard/CVySSMWizardPages.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "sharedui/cvyuidialog.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuitextedit.h"
#include "sharedui/cvyuiverticallayout.h"

using namespace VyUIKit;

namespace SheetGroupWizard
{
namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyFinalizePage", text); }
QString qs(const OdString& s) { return QString::fromStdWString(std::wstring(s.c_str())); }
OdString od(const QString& s) { return OdString(s.toStdWString().c_str()); }
QString esc(const QString& s) { return s.toHtmlEscaped(); }

// Prefers the path the reference resolves to and falls back to the stored name, so a location that
// cannot be found is still shown. A null reference gives an empty text.
QString displayedFile(const dst::OdSmFileReference* reference)
{
  if (!reference)
    return QString();
  const QString resolved = qs(reference->resolveFileName());
  return resolved.isEmpty() ? qs(reference->getFileName()) : resolved;
}

// Builds the summary; every value of the sheet set passes through esc before it is put in.
struct Summary
{
  // Held by reference, so the shared info must outlive the Summary; here it lives for one build
  // call only.
  CVySSMPageCommonInfo& info;
  bool dark;
  QString colour;

  QString span(const QString& text) const
  {
    return QStringLiteral("<span style=\"color:%1;\">%2</span>").arg(colour, esc(text));
  }
  // Takes ready markup and does not escape it, unlike span; pass values of the sheet set through
  // span or esc first.
  QString para(const QString& text, int indent) const
  {
    return QStringLiteral("<p style=\"margin-left:%1em;\">%2</p>").arg(tr("%1").arg(indent), text);
  }
  QString icon(int kind) const
  {
    const QString set = dark ? QStringLiteral("dark") : QStringLiteral("light");
    // The kinds are private to this struct: build passes 5 for the set, tree passes 6 for a subset
    // and 13 for a sheet. Another number gives an empty image path.
    switch (kind) {
    case 5:
      return QStringLiteral(":/sheetgroupmanagerimages/icons/%1/sheet_group.svg").arg(set);
    case 6:
      return QStringLiteral(":/sheetgroupmanagerimages/icons/%1/sheet_subgroup.svg").arg(set);
    case 13:
      return QStringLiteral(":/sheetgroupmanagerimages/icons/%1/sheet.svg").arg(set);
    default:
      return QString();
    }
  }
  QString imageLine(const QString& name, int depth, int kind, const QString& prefix) const
  {
    // Depth is drawn as four non-breaking spaces a level, since ordinary leading blanks collapse
    // in HTML: the set is at 0, its direct items at 1.
    QString line = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;").repeated(depth);
    line += QStringLiteral("<img src=\"%1\">").arg(icon(kind)) + QLatin1Char(' ');
    if (!prefix.isEmpty())
      line += esc(prefix) + QLatin1Char(' ');
    return line + esc(name) + QStringLiteral("<br>");
  }
  // Appends a line for each sheet or subset and goes down into subsets, so the order is that of
  // the enumerators. A component of another type adds nothing.
  void tree(dst::OdSmComponent* component, int depth, QString& out) const
  {
    if (auto* sheet = dynamic_cast<dst::OdSmSheet*>(component)) {
      out += imageLine(qs(sheet->getTitle()), depth, 13, qs(sheet->getNumber()));
    } else if (auto* subset = dynamic_cast<dst::OdSmSubset*>(component)) {
      out += imageLine(qs(subset->getName()), depth, 6, QString());
      dst::OdSmEnum<dst::OdSmComponent> items = subset->getSheetEnumerator();
      while (dst::OdSmComponentPtr item = items.next())
        tree(item.get(), depth + 1, out);
    }
  }
  QString templateText(const dst::OdSmDbLayoutReference* dwt) const
  {
    // The path's blanks become non-breaking spaces after escaping, so they stay one line.
    return QStringLiteral("<span style=\"color:%1;\">%2</span>")
      .arg(colour, esc(qs(dwt->getName())) + QStringLiteral(" (") +
                     esc(displayedFile(dwt)).replace(QLatin1Char(' '), QStringLiteral("&nbsp;")) +
                     QStringLiteral(")"));
  }
  // Describes one subset and then its child subsets, depth first. Base is the new set's sheet
  // location and root the example's; mirror tells whether the folder layout below root is to be
  // repeated below base.
  void subsets(dst::OdSmSubset* subset, const QString& base, const QString& root, bool mirror,
               QString& out) const
  {
    out += QStringLiteral("%1<br>%2<br>%3<br>")
             .arg(tr("Subset name:"), span(qs(subset->getName())), tr("Drawing sheet storage location:"));
    if (dst::OdSmFileReferencePtr location = subset->getNewSheetLocation(); !location.isNull()) {
      QString path = base;
      if (mirror && !info.exampleDatabase.isNull()) {
        // The subset's counterpart in the example is found by object id, which works because the
        // work database was created from that example. When there is none, path stays at base.
        dst::OdSmPersistPtr original = info.exampleDatabase->findObject(subset->getObjectId());
        auto* from = dynamic_cast<dst::OdSmSubset*>(original.get());
        if (from && !from->getNewSheetLocation().isNull()) {
          const QString was = QDir::toNativeSeparators(displayedFile(from->getNewSheetLocation().get()));
          if (was.startsWith(root)) {
            // With root C:\Old and base D:\New, C:\Old\Plans leaves \Plans and gives D:\New\Plans.
            // C:\Older also starts with root, but its rest "er" does not begin with a separator,
            // so the subset gets plain D:\New.
            const QString rest = was.mid(root.size());
            if (rest.isEmpty() || rest.startsWith(QDir::separator()))
              path = QStringLiteral("%1%2").arg(base, rest);
          }
        }
      }
      // Changes the work database, not just the text: the location shown is the one that will be
      // saved. A subset without a location object is left alone here and may get one from
      // fillSubsetDefaults on Finish.
      location->setFileName(od(path));
      out += span(path) + QStringLiteral("<br>");
    }
    out += tr("Drawing sheet creation template:");
    // The template line appears only when a layout name is set; the heading above it stays either
    // way.
    if (dst::OdSmDbLayoutReferencePtr dwt = subset->getDefDwtLayout();
        !dwt.isNull() && !dwt->getName().isEmpty())
      out += QStringLiteral("<br>") + templateText(dwt.get());
    out += QStringLiteral("<br>") + tr("Prompt for template:") + QStringLiteral("<br>") +
           span(subset->getPromptForDwt() ? tr("Yes") : tr("No")) + QStringLiteral("<br><br>");
    dst::OdSmEnum<dst::OdSmComponent> items = subset->getSheetEnumerator();
    while (dst::OdSmComponentPtr item = items.next())
      if (auto* child = dynamic_cast<dst::OdSmSubset*>(item.get()))
        subsets(child, base, root, mirror, out);
  }
  // The lists below end each entry with two breaks; this takes off the last pair, whose text is 8
  // characters long. A text without that ending, such as an empty list, is unchanged.
  static void dropLastBreaks(QString& text)
  {
    if (text.endsWith(QLatin1String("<br><br>")))
      text.chop(8);
  }

  QString build() const
  {
    dst::OdSmDatabase* db = info.workDatabase;
    // Without a work database or a sheet set the summary is empty, so the code further down can
    // use db and set unchecked.
    dst::OdSmSheetSetPtr set = db ? db->getSheetSet() : dst::OdSmSheetSetPtr();
    if (set.isNull())
      return QString();
    QString out = QStringLiteral("<p>") + imageLine(qs(set->getName()), 0, 5, QString());
    // Tells an empty set from a filled one, as the enumerator is read only once. A set holding
    // nothing but an empty subset counts as filled.
    bool any = false;
    dst::OdSmEnum<dst::OdSmComponent> top = set->getSheetEnumerator();
    while (dst::OdSmComponentPtr item = top.next()) {
      any = true;
      tree(item.get(), 1, out);
    }
    out += QStringLiteral("</p>");
    if (!any)
      out += para(tr("( No drawing sheets are included in this drawing sheet set.)"), 2);

    // The two flows carry different notes, and only the example flow names its source. Any other
    // index adds neither.
    if (info.flowTypeIndex == 1) {
      out +=
        para(tr("Note: Creation of the drawing sheet set is complete only after each drawing sheet in the "
                "drawing sheet set has been opened and saved."),
             0);
    } else if (info.flowTypeIndex == 0) {
      out +=
        para(tr("Note: References to drawing sheets in the source drawing sheet set are not copied."), 0);
      out += QStringLiteral("<h3>%1</h3>").arg(tr("Drawing Sheet Set Copied"));
      // The example may have failed to open; its name is then blank, while the path chosen is
      // still shown.
      dst::OdSmSheetSetPtr example =
        info.exampleDatabase.isNull() ? dst::OdSmSheetSetPtr() : info.exampleDatabase->getSheetSet();
      out += span(example.isNull() ? QString() : qs(example->getName()));
      out += QStringLiteral("<br>%1<br>%2")
               .arg(tr("Drawing sheet set data file copied:"), span(info.exampleFilePath.toQString()));
    }
    out += QStringLiteral("<h3>") + tr("New Drawing Sheet Set") + QStringLiteral("</h3>");
    out += tr("Drawing sheet set name:") + QStringLiteral("<br>") + span(qs(set->getName())) +
           QStringLiteral("<br>");
    out += tr("Drawing sheet set description:") + QStringLiteral("<br>");
    // An empty description adds no line of its own, so no blank gap follows its heading.
    if (!set->getDesc().isEmpty())
      out += span(qs(set->getDesc())) + QStringLiteral("<br>");
    out += tr("Drawing sheet set storage location:") + QStringLiteral("<br>") + span(qs(db->getFileName())) +
           QStringLiteral("<br>");
    out += tr("Drawing sheet set data file:") + QStringLiteral("<br>") +
           span(qs(set->getName()) + QStringLiteral(".dst")) + QStringLiteral("<br>");

    out += para(tr("Model View:"), 0);
    if (dst::OdSmResourcesPtr resources = set->getResources(); !resources.isNull()) {
      QString list;
      // Resource files are listed by their stored names, without resolving them as displayedFile
      // does.
      dst::OdSmEnum<dst::OdSmFileReference> files = resources->getEnumerator();
      while (dst::OdSmFileReferencePtr file = files.next())
        list += span(qs(file->getFileName())) + QStringLiteral("<br><br>");
      dropLastBreaks(list);
      out += list;
    }
    out += para(tr("Label block for views:"), 0);
    if (dst::OdSmDbBlockRecordReferencePtr label = set->getDefLabelBlk();
        !label.isNull() && !label->getFileName().isEmpty())
      out +=
        span(qs(label->getName()) + QStringLiteral("(") + qs(label->getFileName()) + QStringLiteral(")")) +
        QStringLiteral("<br>");
    out += para(tr("Callout blocks:"), 0);
    if (dst::OdSmCalloutBlocksPtr callouts = set->getCalloutBlocks(); !callouts.isNull()) {
      QString list;
      dst::OdSmEnum<dst::OdSmDbBlockRecordReference> blocks = callouts->getEnumerator();
      while (dst::OdSmDbBlockRecordReferencePtr block = blocks.next())
        list +=
          span(qs(block->getName()) + QStringLiteral("(") + qs(block->getFileName()) + QStringLiteral(")")) +
          QStringLiteral("<br><br>");
      dropLastBreaks(list);
      out += list;
    }
    out += para(tr("Page layout overrides:"), 0);

    if (info.flowTypeIndex == 0) {
      // With no location set this is empty, as displayedFile accepts a null reference.
      const QString base = displayedFile(set->getNewSheetLocation().get());
      dst::OdSmSheetSetPtr example =
        info.exampleDatabase.isNull() ? dst::OdSmSheetSetPtr() : info.exampleDatabase->getSheetSet();
      const QString root = example.isNull() || example->getNewSheetLocation().isNull()
                             ? QString()
                             : QDir::toNativeSeparators(displayedFile(example->getNewSheetLocation().get()));
      // The layout is repeated only if the new location was not edited and the example has a root
      // to compare with. Otherwise every subset that has a location object is given base itself.
      const bool mirror = !info.newSheetLocationEdited && !root.isEmpty();
      QString text;
      dst::OdSmEnum<dst::OdSmComponent> items = set->getSheetEnumerator();
      while (dst::OdSmComponentPtr item = items.next())
        if (auto* subset = dynamic_cast<dst::OdSmSubset*>(item.get()))
          subsets(subset, base, root, mirror, text);
      // Each subset block ends in two breaks, 8 characters in all, so this cuts the last pair
      // before the next heading. With no subsets the text is empty and nothing is cut.
      if (text.size() >= 9)
        text.chop(8);
      out += QStringLiteral("<h3>%1</h3>%2").arg(tr("New Subsets"), text);
    }

    out += QStringLiteral("<h3>") + tr("New Drawing Sheet Creation") + QStringLiteral("</h3>");
    // The template and the prompt setting are shown only together with a location; without one the
    // section is just its heading.
    if (dst::OdSmFileReferencePtr location = set->getNewSheetLocation(); !location.isNull()) {
      out += tr("New drawing sheet storage location:") + QStringLiteral("<br>") +
             span(displayedFile(location.get())) + QStringLiteral("<br>") +
             tr("Drawing sheet creation template:");
      if (dst::OdSmDbLayoutReferencePtr dwt = set->getDefDwtLayout();
          !dwt.isNull() && !dwt->getName().isEmpty())
        out += QStringLiteral("<br>") + templateText(dwt.get());
      out += QStringLiteral("<br>") + tr("Prompt for template:") + QStringLiteral("<br>") +
             span(set->getPromptForDwt() ? tr("Yes") : tr("No"));
    }
    out += QStringLiteral("<br>");

    if (dst::OdSmCustomPropertyBagPtr bag = set->getCustomPropertyBag(); !bag.isNull()) {
      QString setList, sheetList;
      int n = 0;
      for (const auto& entry : bag->properties()) {
        // Counts before the checks, so a skipped property still uses up its number: if the second
        // of three is not valid, the labels read 1 and 3. The set and sheet lists share this one
        // count.
        ++n;
        if (entry.value.isNull() || !CSheetgroupsHelper::isValidCustomProperty(entry.value->getValue()))
          continue;
        const QString line =
          tr("Property Name ") + tr("%1").arg(n) + tr(": ") + span(qs(entry.name)) + tr(" Default Value ") +
          tr("%1").arg(n) + tr(": ") +
          span(CSheetgroupsHelper::getCustomProperty(entry.value->getValue()).toQString()) +
          QStringLiteral("<br>");
        // The flag decides the list: exactly 1 goes under the sheet set heading, exactly 2 under
        // the drawing sheet heading. A property with any other value, including a combination of
        // the two, is not shown.
        if (entry.value->getFlags() == 1)
          setList += line;
        else if (entry.value->getFlags() == 2)
          sheetList += line;
      }
      // The heading is written only when its list has entries.
      if (!setList.isEmpty())
        out += QStringLiteral("<h3>") + tr("Custom Properties (Drawing Sheet Set)") +
               QStringLiteral("</h3>") + setList;
      if (!sheetList.isEmpty())
        out += QStringLiteral("<h3>") + tr("Custom Properties( Drawing Sheet )") + QStringLiteral("</h3>") +
               sheetList;
    }
    return out;
  }
};
} // namespace

CVyFinalizePage::CVyFinalizePage(CVySSMPageCommonInfo* info) : CVyTemplatePages(info)
{
  setContentsMargins(25, 20, 25, 0);
  auto* head = new CVyUIVerticalLayout;
  auto* caption = new CVyUILabel;
  caption->setText(tr("Drawing Sheet Set Preview:"));
  caption->setTextAlignment(CVyUIBaseView::kAlignLeft);
  head->addView(caption);
  addView(head);
  auto* body = new CVyUIVerticalLayout;
  // The view is filled later by initPage, because the work database need not exist yet when the
  // pages are made.
  m_pSummary = new CVyUITextView;
  m_pSummary->setObjectName(QStringLiteral("summaryView"));
  m_pSummary->setReadOnly(true);
  m_pSummary->setMinimumWidth(400);
  m_pSummary->setMinimumHeight(300);
  body->addView(m_pSummary, 1);
  addView(body, 1);
}

CVyString CVyFinalizePage::getWindowTitle() { return CVyString(tr("Finalize")); }

// Takes all it needs as arguments and touches no widget, so the text can be built without a page.
// It may still change subset locations in the work database behind info.
QString CVyFinalizePage::summary(CVySSMPageCommonInfo& info, bool dark, const QString& colour)
{
  return Summary{info, dark, colour}.build();
}

void CVyFinalizePage::initPage()
{
  // Before a work database exists the view keeps what it last showed.
  if (!m_pInfo || !m_pInfo->workDatabase)
    return;
  // Themes from 2 upwards count as dark, which selects the icon folder. The lighter value colour
  // needs the own-look flag as well; a dark theme without it still uses blue.
  const bool dark = CVyUIDialogHost::Get().RibbonTheme() >= 2;
  const bool ownLook = (SheetGroupDlg::debugMode2() & SheetGroupDlg::kDebugMode2OwnLook) != 0;
  m_pSummary->clear();
  m_pSummary->setHtmlText(
    summary(*m_pInfo, dark, ownLook && dark ? QStringLiteral("#d0d1f7") : QStringLiteral("blue")));
}
} // namespace SheetGroupWizard
