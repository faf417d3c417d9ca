// How the entities of a named selection set were selected: the set's selection-detail lists.
#include "cvyselectionsetimplprivate.h"
#include "devapi/cvyapiimpl.h"

// Looks the set up in m_selectionSets and passes back what GetNTHX answers, with the detail list
// beside it. An unknown set sets error number 2.
int CVyAPIImpl::qpx_ssnamexW(qpx_resbufW** list, const qpx_name set, int index, int)
{
  ResetVCERRNO();
  if (list)
    *list = nullptr;
  if (!GetVyDatabase())
    return QPX_ERROR;
  CVySelectionSetImplPrivate* found = m_selectionSets.GetSS(set);
  if (!found) {
    setERRNO(2);
    return QPX_ERROR;
  }
  qpx_resbufW* details = nullptr;
  const int result = found->GetNTHX(index, details);
  // Without a receiver the list has no owner, so it is released here.
  if (list)
    *list = details;
  else
    qpx_relrbW(details);
  return result;
}

int CVyAPIImpl::qpx_ssnamexA(qpx_resbufA** list, const qpx_name set, int index, int flags)
{
  if (list)
    *list = nullptr;
  qpx_resbufW* wide = nullptr;
  const int result = qpx_ssnamexW(&wide, set, index, flags);
  if (list && wide) {
    *list = ConvertToA(wide, 0);
    // A lost conversion must not read as success with a null list.
    if (!*list && result == QPX_OK) {
      qpx_relrbW(wide);
      return QPX_NOMEM;
    }
  }
  qpx_relrbW(wide);
  return result;
}
