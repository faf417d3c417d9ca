/*
 * Offers a window onto a fixed table of thirty save formats. The constructor turns a first row and
 * a count into a range that lies within the table, and lookups count from the start of that range.
 * GetFileData finds its row through GetFormat, so both keep to the same bounds.
 */
#include "cvysaveformats.h"

#include <algorithm>
#include <iterator>

namespace
{
using Format = CVySaveFormats::Format;
using OdDb::DwgVersion;

// One entry for every value SAVEFILTERINDEX may take (0 to 29).
const Format kFormats[] = {
  {L"DWG 2018 Drawing (*.dwg)", L"dwg", CVyFileData::kDWG, OdDb::kDHL_1032},
  {L"DWG 2013 Drawing (*.dwg)", L"dwg", CVyFileData::kDWG, OdDb::kDHL_1027},
  {L"DWG 2010 Drawing (*.dwg)", L"dwg", CVyFileData::kDWG, OdDb::kDHL_1024},
  {L"DWG 2007 Drawing (*.dwg)", L"dwg", CVyFileData::kDWG, OdDb::kDHL_1021},
  {L"DWG 2004 Drawing (*.dwg)", L"dwg", CVyFileData::kDWG, OdDb::kDHL_1018},
  {L"DWG 2000 Drawing (*.dwg)", L"dwg", CVyFileData::kDWG, OdDb::kDHL_1015},
  {L"DWG R14 Drawing (*.dwg)", L"dwg", CVyFileData::kDWG, OdDb::kDHL_1014},
  {L"DXF 2018 Drawing (*.dxf)", L"dxf", CVyFileData::kDXF, OdDb::kDHL_1032},
  {L"DXF 2013 Drawing (*.dxf)", L"dxf", CVyFileData::kDXF, OdDb::kDHL_1027},
  {L"DXF 2010 Drawing (*.dxf)", L"dxf", CVyFileData::kDXF, OdDb::kDHL_1024},
  {L"DXF 2007 Drawing (*.dxf)", L"dxf", CVyFileData::kDXF, OdDb::kDHL_1021},
  {L"DXF 2004 Drawing (*.dxf)", L"dxf", CVyFileData::kDXF, OdDb::kDHL_1018},
  {L"DXF 2000 Drawing (*.dxf)", L"dxf", CVyFileData::kDXF, OdDb::kDHL_1015},
  {L"DXF R14 Drawing (*.dxf)", L"dxf", CVyFileData::kDXF, OdDb::kDHL_1014},
  {L"DXF R12 Drawing (*.dxf)", L"dxf", CVyFileData::kDXF, OdDb::kDHL_1009},
  {L"Binary DXF 2018 Drawing (*.dxf)", L"dxf", CVyFileData::kBinaryDXF, OdDb::kDHL_1032},
  {L"Binary DXF 2013 Drawing (*.dxf)", L"dxf", CVyFileData::kBinaryDXF, OdDb::kDHL_1027},
  {L"Binary DXF 2010 Drawing (*.dxf)", L"dxf", CVyFileData::kBinaryDXF, OdDb::kDHL_1024},
  {L"Binary DXF 2007 Drawing (*.dxf)", L"dxf", CVyFileData::kBinaryDXF, OdDb::kDHL_1021},
  {L"Binary DXF 2004 Drawing (*.dxf)", L"dxf", CVyFileData::kBinaryDXF, OdDb::kDHL_1018},
  {L"Binary DXF 2000 Drawing (*.dxf)", L"dxf", CVyFileData::kBinaryDXF, OdDb::kDHL_1015},
  {L"Binary DXF R14 Drawing (*.dxf)", L"dxf", CVyFileData::kBinaryDXF, OdDb::kDHL_1014},
  {L"Drawing Template 2018 (*.dwt)", L"dwt", CVyFileData::kDWT, OdDb::kDHL_1032},
  {L"Drawing Template 2013 (*.dwt)", L"dwt", CVyFileData::kDWT, OdDb::kDHL_1027},
  {L"Drawing Template 2010 (*.dwt)", L"dwt", CVyFileData::kDWT, OdDb::kDHL_1024},
  {L"Drawing Template 2007 (*.dwt)", L"dwt", CVyFileData::kDWT, OdDb::kDHL_1021},
  {L"Drawing Template 2004 (*.dwt)", L"dwt", CVyFileData::kDWT, OdDb::kDHL_1018},
  {L"Drawing Template 2000 (*.dwt)", L"dwt", CVyFileData::kDWT, OdDb::kDHL_1015},
  {L"Drawing Template R14 (*.dwt)", L"dwt", CVyFileData::kDWT, OdDb::kDHL_1014},
  {L"Drawing Standards 2018 (*.dws)", L"dws", CVyFileData::kDWS, OdDb::kDHL_1032},
};
// Taken from the array, so it follows the table; a row inserted before the end shifts the index of
// those after it.
const int kFormatCount = static_cast<int>(std::size(kFormats));
} // namespace

// A negative count means every row from first on. With 30 rows, first 28 and count 5 leave a rest
// of 2, so m_count is 2.
CVySaveFormats::CVySaveFormats(int first, int count)
{
  // The upper limit is the row count, not the last row: first 40 becomes 30, rest is 0 and the
  // list is empty.
  m_first = std::clamp(first, 0, kFormatCount);
  const int rest = kFormatCount - m_first;
  m_count = count < 0 ? rest : std::min(count, rest);
}

int CVySaveFormats::GetCount() const { return m_count; }

// The index is relative to m_first: with first 7 and count 8, index 7 is row 14, DXF R12, and
// index 8 gives null. The pointer refers to the static table, so the caller must not free it.
const CVySaveFormats::Format* CVySaveFormats::GetFormat(int index) const
{
  return index >= 0 && index < m_count ? &kFormats[m_first + index] : nullptr;
}

bool CVySaveFormats::GetFileData(int index, CVyFileData* fileData) const
{
  const Format* format = GetFormat(index);
  if (!format || !fileData)
    return false;
  // Reached only with a valid row and target, so a false result leaves the caller's object
  // unchanged.
  fileData->SetFileType(format->type);
  fileData->SetDwgVersion(format->version);
  return true;
}
