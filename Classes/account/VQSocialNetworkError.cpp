/*
 * Makes a share error from its code, with an empty message.
 */
#include "Classes/account/VQSocialNetworkError.h"

platform::Error VQSocialNetworkError::errorWithCode(long code) { return platform::Error(kDomain, code, "", {}); }
