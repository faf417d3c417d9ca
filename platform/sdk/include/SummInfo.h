#pragma once

#include <utility>
#include <vector>

#include "OdString.h"
#include "RxObject.h"

class OdDbDatabase;

// The drawing's summary information (file properties).
class ODSDK_EXPORT OdDbDatabaseSummaryInfo : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdDbDatabaseSummaryInfo);

public:
  OdString getTitle() const { return m_title; }
  void setTitle(const OdString& text) { m_title = text; }
  OdString getSubject() const { return m_subject; }
  void setSubject(const OdString& text) { m_subject = text; }
  OdString getAuthor() const { return m_author; }
  void setAuthor(const OdString& text) { m_author = text; }
  OdString getKeywords() const { return m_keywords; }
  void setKeywords(const OdString& text) { m_keywords = text; }
  OdString getComments() const { return m_comments; }
  void setComments(const OdString& text) { m_comments = text; }
  OdString getLastSavedBy() const { return m_lastSavedBy; }
  void setLastSavedBy(const OdString& text) { m_lastSavedBy = text; }
  OdString getRevisionNumber() const { return m_revision; }
  void setRevisionNumber(const OdString& text) { m_revision = text; }
  OdString getHyperlinkBase() const { return m_hyperlinkBase; }
  void setHyperlinkBase(const OdString& text) { m_hyperlinkBase = text; }

  int numCustomInfo() const { return static_cast<int>(m_custom.size()); }
  // A key already present gets the new value.
  void addCustomSummaryInfo(const OdString& key, const OdString& value);
  // Index out of range raises OdError_InvalidIndex.
  void getCustomSummaryInfo(int index, OdString& key, OdString& value) const;
  void setCustomSummaryInfo(int index, const OdString& key, const OdString& value);
  bool getCustomSummaryInfo(const OdString& key, OdString& value) const;
  void deleteCustomSummaryInfo(int index);

  OdDbDatabase* database() const { return m_pDb; }
  void setDatabase(OdDbDatabase* pDb) { m_pDb = pDb; }

private:
  OdString m_title, m_subject, m_author, m_keywords, m_comments, m_lastSavedBy, m_revision, m_hyperlinkBase;
  std::vector<std::pair<OdString, OdString>> m_custom;
  OdDbDatabase* m_pDb = nullptr;
};

using OdDbDatabaseSummaryInfoPtr = OdSmartPtr<OdDbDatabaseSummaryInfo>;

// A copy of the drawing's summary information.
ODSDK_EXPORT OdDbDatabaseSummaryInfoPtr oddbGetSummaryInfo(OdDbDatabase* pDb);
// Stores the information into the drawing it names (database()).
ODSDK_EXPORT void oddbPutSummaryInfo(const OdDbDatabaseSummaryInfo* pInfo);
