#pragma once

#include "DbKeptGroups.h"

// Objects a drawing places from outside it that this SDK files but does not draw: their own data
// is kept group by group, so a round trip through a file leaves them as they were, and they draw
// nothing (no picture of the outside content is at hand).

// An embedded OLE object (OLE2FRAME).
class ODSDK_EXPORT OdDbOle2Frame : public OdDbKeptGroupsEntity
{
  ODRX_DECLARE_MEMBERS(OdDbOle2Frame);
};
using OdDbOle2FramePtr = OdSmartPtr<OdDbOle2Frame>;

// An attached underlay; the kinds below name the file format.
class ODSDK_EXPORT OdDbUnderlayReference : public OdDbKeptGroupsEntity
{
  ODRX_DECLARE_MEMBERS(OdDbUnderlayReference);
};

// A PDF page placed as an underlay (PDFUNDERLAY).
class ODSDK_EXPORT OdDbPdfReference : public OdDbUnderlayReference
{
  ODRX_DECLARE_MEMBERS(OdDbPdfReference);
};

// A DGN model placed as an underlay (DGNUNDERLAY).
class ODSDK_EXPORT OdDbDgnReference : public OdDbUnderlayReference
{
  ODRX_DECLARE_MEMBERS(OdDbDgnReference);
};

// A camera placed in the drawing (drawn by the product only as a glyph; nothing here).
class ODSDK_EXPORT OdDbCamera : public OdDbEntity
{
  ODRX_DECLARE_MEMBERS(OdDbCamera);
};

// The geographic location of the drawing (an object of the named objects dictionary).
class ODSDK_EXPORT OdDbGeoData : public OdDbKeptGroupsObject
{
  ODRX_DECLARE_MEMBERS(OdDbGeoData);
};
