#include "Dataextract/Commands/cvycommanddataextraction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "DbTable.h"
#include "EdCommandContext.h"
#include "EdExceptions.h"
#include "EdUserIO.h"
#include "OdError.h"

#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyuserio.h"

namespace
{
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }
QString tr(const char* text, const char* comment = nullptr)
{
  return QCoreApplication::translate("CVyCommandDataExtraction", text, comment);
}

const char* const kNameComment = "Command Name: Needs to be unique and all uppercase.";
const char* const kOptionComment = "Command Option: Upper- and Lowercase letters are relevant.";

// The question as the command line shows it; plain where the input formats none (a batch run).
OdString promptOf(CVyUserIO* io, const QString& question, const QString& plain)
{
  const CVyString formatted = io->GetPrompt(CVyString(question));
  return od(formatted.isEmpty() ? plain : formatted.toQString());
}
} // namespace

CVyCommandDataExtraction::CVyCommandDataExtraction()
{
  AddFlags(0x20000000);
  AddFlags(0x02000000);
}

const OdString CVyCommandDataExtraction::globalName() const { return OdString(L"_-EXTRACTDATA"); }

const OdString CVyCommandDataExtraction::localName() const
{
  return od(QCoreApplication::translate("CVyCommandDataExtraction", "-EXTRACTDATA", kNameComment));
}

int CVyCommandDataExtraction::Execute(OdEdCommandContext* context)
{
  auto* vyContext = dynamic_cast<CVyCommandContext*>(context);
  CVyDocument* document = vyContext ? vyContext->GetVyDocument() : nullptr;
  CVyUserIO* vyIO = document ? document->GetVyUserIO() : nullptr;
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!vyIO || !io)
    return kError;
  OdDbDatabase* db = document->GetVyDatabase();

  CVyString path;
  for (;;) {
    QString answer;
    try {
      const QString question = tr("Enter the template file path for the extraction");
      answer = QString::fromStdWString(
        std::wstring(io->getString(promptOf(vyIO, question, question + QStringLiteral(": ")), 1, OdString()).c_str()));
    } catch (const OdEdCancel&) {
      return kCancel;
    } catch (const OdError&) {
      return kCancel;
    }
    if (QFileInfo(answer).isFile()) {
      path = CVyString(answer);
      break;
    }
    if (!answer.isEmpty() && answer.startsWith(QLatin1Char('~'))) {
      path = CVyString(answer);
      if (openDialog(path, true, nullptr) != kNormal)
        return kCancel;
      break;
    }
    vyIO->Write(CVyString(tr("Invalid template path.")));
  }

  // An empty file holds no extraction: said as such, not as a table that could not be made.
  if (QFileInfo(path.toQString()).size() == 0) {
    vyIO->Write(CVyString(tr("The data extraction file %1 could not be read: it is empty.")
                            .arg(QDir::toNativeSeparators(path.toQString()))));
    return kError;
  }
  CVyDataSourceSettings source;
  CVySelectObjectSettings objects;
  CVySelectPropertySettings properties;
  CVyRefinedDataSettings refined;
  CVyOutputSettings output;
  CVyTableStyleSettings style;
  const CVySettingsReadStatus read =
    loadSetting(path, &source, &objects, &properties, &refined, &output, &style);
  // A damaged file would lay out what was read before the damage: the reason is said where the
  // user looks, and nothing is made.
  if (!read.ok) {
    vyIO->Write(CVyString(tr("The data extraction file %1 could not be read: %2")
                            .arg(QDir::toNativeSeparators(path.toQString()), read.message())));
    return kError;
  }
  fillDatabase(&source, false, nullptr);
  const QString leftOut = unreadDrawingsReport();
  if (!leftOut.isEmpty())
    vyIO->Write(CVyString(leftOut));
  std::vector<CVyString> columns;
  addColumns(std::map<CVyString, CVyStorage>(properties.properties), refined.countColumn, refined.nameColumn,
             columns);
  if (columns.empty())
    return kNormal;
  std::vector<std::vector<CVyString>> rows;
  addRows(columns, source.collectedObjects, std::map<CVyString, CVyStorage>(objects.objects),
          std::map<CVyString, CVyStorage>(properties.properties), refined.combineIdenticalRows, rows, db);

  // Why the cells could not be laid out: no column left, or no table style of that name.
  auto sayNotMade = [&](const QString& why) {
    vyIO->Write(CVyString(tr("The extraction table could not be created: %1").arg(why)));
    return kError;
  };
  auto whyNotMade = [&]() {
    return columns.empty() ? tr("no column is left to show.")
                           : tr("the drawing has no table style \"%1\".").arg(style.tableStyle.toQString());
  };
  OdDbTablePtr table;
  FileCells fileCells;
  if (!output.insertTable) {
    // A table only for the file is never placed: its cells go to the file, of any number of rows.
    if (!output.externalFile)
      return kNormal;
    if (createFileCells(rows, columns, refined, style, db, fileCells) != kNormal)
      return sayNotMade(whyNotMade());
  } else {
    table = OdDbTable::createObject();
    bool declined = false;
    int made = kError;
    try {
      made = createTableInternally(table, rows, columns, refined, style, db, &declined, true);
    } catch (const OdError&) {
      // A placed table holds a bounded number of rows.
      return sayNotMade(tr("%1 rows are more than a table holds.").arg(rows.size()));
    }
    if (made != kNormal) {
      // The user's own No to a large table is no failure: nothing is made.
      if (declined)
        return kNormal;
      return sayNotMade(whyNotMade());
    }
  }
  if (output.insertTable) {
    const int inserted = insertTable(context, table, path);
    if (inserted != kNormal)
      return inserted;
  }
  if (output.externalFile) {
    const QString target = output.filePath.toQString();
    if (QFileInfo::exists(target)) {
      const QString message =
        tr("This external file %1 already exist.\nDo you want to overwrite it?").arg(target);
      const QString keywords =
        tr("Yes", kOptionComment) + QLatin1Char(' ') + tr("No", kOptionComment) + QStringLiteral(" _Yes No");
      int chosen = -1;
      try {
        chosen = io->getKeyword(
          promptOf(
            vyIO, message,
            message +
              QStringLiteral(" [%1/%2] <%1>: ").arg(tr("Yes", kOptionComment), tr("No", kOptionComment))),
          od(keywords), 0);
      } catch (const OdEdCancel&) {
        return kNormal;
      } catch (const OdError&) {
        return kNormal;
      }
      // Only Yes (or the default) overwrites; anything else leaves the file as it was.
      if (chosen != 0)
        return kNormal;
    }
    QString error;
    if (!(table.isNull() ? createExternalFile(fileCells, output.filePath, &error)
                         : createExternalFile(*table, output.filePath, &error))) {
      vyIO->Write(CVyString(tr("The file %1 could not be written. %2").arg(target, error).trimmed()));
      return kError;
    }
    vyIO->Write(CVyString(tr("Created file %1.").arg(target)));
  }
  return kNormal;
}
