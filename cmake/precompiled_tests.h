// The headers that every test file needs.
#ifndef BRASK_PRECOMPILED_TESTS_H
#define BRASK_PRECOMPILED_TESTS_H

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "precompiled.h"

#endif
