#pragma once
// The user message of a failure, for screens: errorText(std::current_exception()) in a catch
// block. One implementation for the whole app lives in the data layer, so the state shows the
// same text; this header is the kit's name for it.

#include "data/error_text.h"
