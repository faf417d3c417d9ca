#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "cvyextractionsettings.h"
#include "dataextract_export.h"

// What reading a settings file came to: a damaged file is told apart from a sparse one.
struct DATAEXTRACT_EXPORT CVySettingsReadStatus
{
  bool ok = true;
  QString error; // the reader's message, empty when ok
  qint64 line = 0;
  qint64 column = 0;
  // "<error> (line L, column C)", or empty when ok.
  QString message() const;
};

// The sections of an extraction settings file (".det"), one reader and one writer per record.
class DATAEXTRACT_EXPORT CVyFileHandling
{
public:
  static void writeTemplate(QXmlStreamWriter& writer, const CVyString& section,
                            const CVyDataSourceSettings* settings);
  static void writeTemplate(QXmlStreamWriter& writer, const CVyString& section,
                            const CVySelectObjectSettings* settings);
  static void writeTemplate(QXmlStreamWriter& writer, const CVyString& section,
                            const CVySelectPropertySettings* settings);
  static void writeTemplate(QXmlStreamWriter& writer, const CVyString& section,
                            const CVyRefinedDataSettings* settings);
  static void writeTemplate(QXmlStreamWriter& writer, const CVyString& section,
                            const CVyOutputSettings* settings);
  static void writeTemplate(QXmlStreamWriter& writer, const CVyString& section,
                            const CVyTableStyleSettings* settings);

  // Called on the section's start element; returns on its end element (or the end of input).
  static QXmlStreamReader::TokenType readTemplate(QXmlStreamReader& reader, const CVyString& section,
                                                  CVyDataSourceSettings* settings);
  static QXmlStreamReader::TokenType readTemplate(QXmlStreamReader& reader, const CVyString& section,
                                                  CVySelectObjectSettings* settings);
  static QXmlStreamReader::TokenType readTemplate(QXmlStreamReader& reader, const CVyString& section,
                                                  CVySelectPropertySettings* settings);
  static QXmlStreamReader::TokenType readTemplate(QXmlStreamReader& reader, const CVyString& section,
                                                  CVyRefinedDataSettings* settings);
  static QXmlStreamReader::TokenType readTemplate(QXmlStreamReader& reader, const CVyString& section,
                                                  CVyOutputSettings* settings);
  static QXmlStreamReader::TokenType readTemplate(QXmlStreamReader& reader, const CVyString& section,
                                                  CVyTableStyleSettings* settings);

  static bool isValidTemplate() { return true; }

  // The whole document: declaration, root "Data_Extraction_Settings" and the six sections.
  static QByteArray settingsDocument(const CVyDataSourceSettings* source,
                                     const CVySelectObjectSettings* objects,
                                     const CVySelectPropertySettings* properties,
                                     const CVyRefinedDataSettings* refined, const CVyOutputSettings* output,
                                     const CVyTableStyleSettings* tableStyle);
  // Applies every section found in the data to the records; what came before an error stays.
  static CVySettingsReadStatus readSettingsDocument(const QByteArray& data, CVyDataSourceSettings* source,
                                                    CVySelectObjectSettings* objects,
                                                    CVySelectPropertySettings* properties,
                                                    CVyRefinedDataSettings* refined,
                                                    CVyOutputSettings* output,
                                                    CVyTableStyleSettings* tableStyle);
  // Replaces the file at the path through a temporary file; false (with the reason) on failure.
  static bool writeSettingsFile(const CVyString& path, const CVyDataSourceSettings* source,
                                const CVySelectObjectSettings* objects,
                                const CVySelectPropertySettings* properties,
                                const CVyRefinedDataSettings* refined, const CVyOutputSettings* output,
                                const CVyTableStyleSettings* tableStyle, QString* error = nullptr);
};
