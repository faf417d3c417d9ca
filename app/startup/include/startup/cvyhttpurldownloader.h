#pragma once

#include "services/cvyurldownloader.h"

// The file search's downloads through HTTPServices: each URL into a new file of the user's
// private download folder. A failed download removes the file it had made.
class CVyHttpUrlDownloader : public CVyUrlDownloader
{
public:
  bool Download(const CVyString& url, CVyString& localFile) override;
};
