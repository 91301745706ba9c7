#pragma once
// Included by a test executable of the name layer or above: every test of
// the executable then runs under the en-US culture of names (the order and
// search of texts), whatever the machine's locale.  An inline variable, so
// the environment is registered once however many sources include this.
#include <gtest/gtest.h>

#include "basis/names/Culture.h"

namespace TestSupport {

class EnUsCultureEnvironment : public ::testing::Environment {
public:
    // The one culture of names (Culture::Default), again: a test before may
    // have changed it.
    void SetUp() override { Corvanta::Names::Culture::SetDefault(); }
};

inline const auto* const enUsCulture =
    ::testing::AddGlobalTestEnvironment(new EnUsCultureEnvironment);

}  // namespace TestSupport
