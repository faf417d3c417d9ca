/*
 * Turns the XML text of a publish list into a PublishList, going once through the root's child
 * elements and skipping those it does not know.
 */
#include "vypublishlist.h"

#include <QDomDocument>

namespace vycommands
{
bool readPublishList(const QByteArray& text, PublishList& list, QString& why)
{
  // Cleared first, so nothing from an earlier read survives a failure.
  list = PublishList();
  why.clear();
  if (text.size() > kMaxPublishListBytes) {
    why = QStringLiteral("the list is too large");
    return false;
  }
  QDomDocument dom;
  QString error;
  if (!dom.setContent(text, &error) || dom.documentElement().tagName() != QLatin1String("List")) {
    // The parser's error is empty when the XML is well formed but its root is not List.
    why = error.isEmpty() ? QStringLiteral("it is not a publish list") : error;
    return false;
  }
  for (QDomElement e = dom.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    if (e.tagName() == QLatin1String("Imported")) {
      list.pageSetupFile = e.attribute(QStringLiteral("File"));
      list.pageSetup = e.attribute(QStringLiteral("PageSetup"));
    } else if (e.tagName() == QLatin1String("Info")) {
      // Tested before adding: sheet 10000 is accepted, and one more empties the list and refuses
      // it.
      if (static_cast<int>(list.sheets.size()) >= kMaxPublishSheets) {
        why = QStringLiteral("the list holds more than %1 sheets").arg(kMaxPublishSheets);
        list = PublishList();
        return false;
      }
      list.sheets.push_back({e.attribute(QStringLiteral("File")), e.attribute(QStringLiteral("Sheet")),
                             e.attribute(QStringLiteral("SheetTitle"))});
      // One sheet with the attribute is enough, even if its title is empty.
      list.fileOutput = list.fileOutput || e.hasAttribute(QStringLiteral("SheetTitle"));
    }
  }
  return true;
}
} // namespace vycommands
