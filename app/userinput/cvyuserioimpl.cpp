#include "userinput/cvyuserioimpl.h"

#include "cvyaccessors.h"
#include "cvysystemservices.h"

CVyUserIOImpl::CVyUserIOImpl(CVyDocument* document) : m_document(document) {}

CVyUserIOImpl::~CVyUserIOImpl() = default;

void CVyUserIOImpl::SetDocument(CVyDocument* document) { m_document = document; }

void CVyUserIOImpl::Write(const CVyString& text)
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->WriteLine(text, m_document, false);
}
