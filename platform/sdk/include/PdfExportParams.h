#pragma once

#include "OdPlatform.h"
#include "OdString.h"

namespace TD_PDF_2D_EXPORT
{
// What a PDF export writes: export flags, resolutions and the document's properties.
class PDFExportParams
{
public:
  enum PDFExportFlags
  {
    kZeroFlag = 0,
    kEmbededTTF = 1,
    kTTFTextAsGeometry = 2,
    kSHXTextAsGeometry = 4,
    kSimpleGeomOptimization = 8,
    kEnableLayers = 16,
    kIncludeOffLayers = 32
  };

  OdUInt32 exportFlags() const { return m_flags; }
  void setExportFlags(OdUInt32 flags) { m_flags = flags; }

  // Vector geometry, colour images, monochrome images and hatches as images (dots per inch).
  OdUInt16 getGeomDPI() const { return m_geomDPI; }
  void setGeomDPI(OdUInt16 dpi) { m_geomDPI = dpi; }
  OdUInt16 getColorImagesDPI() const { return m_colorImagesDPI; }
  void setColorImagesDPI(OdUInt16 dpi) { m_colorImagesDPI = dpi; }
  OdUInt16 getBWImagesDPI() const { return m_bwImagesDPI; }
  void setBWImagesDPI(OdUInt16 dpi) { m_bwImagesDPI = dpi; }
  OdUInt16 getHatchDPI() const { return m_hatchDPI; }
  void setHatchDPI(OdUInt16 dpi) { m_hatchDPI = dpi; }

  const OdString& title() const { return m_title; }
  void setTitle(const OdString& text) { m_title = text; }
  const OdString& author() const { return m_author; }
  void setAuthor(const OdString& text) { m_author = text; }
  const OdString& subject() const { return m_subject; }
  void setSubject(const OdString& text) { m_subject = text; }
  const OdString& keywords() const { return m_keywords; }
  void setKeywords(const OdString& text) { m_keywords = text; }

private:
  OdUInt32 m_flags = kZeroFlag;
  OdUInt16 m_geomDPI = 72;
  OdUInt16 m_colorImagesDPI = 600;
  OdUInt16 m_bwImagesDPI = 400;
  OdUInt16 m_hatchDPI = 400;
  OdString m_title, m_author, m_subject, m_keywords;
};
} // namespace TD_PDF_2D_EXPORT
