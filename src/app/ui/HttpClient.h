#pragma once
// HTTP GET for the program's requests, with proxy, time-outs and no redirects.

#include "app/Host.h"

namespace quintaro {

HttpResponse qtHttpGet(const HttpRequest& request);

}  // namespace quintaro
