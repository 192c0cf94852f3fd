#pragma once
// The widget set plus GoogleTest, for every test program.
#include "pch_widgets.h"

#include <gtest/gtest.h>
