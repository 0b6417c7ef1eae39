// Whether a downloaded picture's bytes reach its end: the check lives in the
// platform's net layer (the web view asks it too); the app's name for it.
#pragma once

#include "platform/net/PictureBytes.h"

using PictureBytes = net::PictureBytes;
