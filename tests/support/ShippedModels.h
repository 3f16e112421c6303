#pragma once
// The shipped models as the build lists them (defs/ShippedModels.h, written
// from TARVIK_MODEL_LIBRARIES; link TarvikShippedModels), for tests that go
// through every one of them. A test that expects something particular of
// each model keeps its expectations in a table keyed by library name and
// walks the build's list with g_fForEachShippedModel: a model the build
// ships without an expectation, or an expectation of a model it does not
// ship, fails the test.

#include "defs/ShippedModels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shipped {

// The library names, in the build's order.
inline std::vector<std::string> g_fLibraries()
{
    std::vector<std::string> names;
    for (const structShippedModel& model : k_models)
        names.emplace_back(model.library);
    return names;
}

// The shipped model of that library name, or null.
inline const structShippedModel* g_fFindModel(const std::string& library)
{
    for (const structShippedModel& model : k_models)
        if (library == model.library)
            return &model;
    return nullptr;
}

// Calls check(model, expectation) for every shipped model, with the entry the
// table (a map from library name) holds for it.
template <class Table, class Check> void g_fForEachShippedModel(const Table& expected, Check check)
{
    for (const structShippedModel& model : k_models) {
        SCOPED_TRACE(model.library);
        const auto found = expected.find(model.library);
        if (found == expected.end()) {
            ADD_FAILURE() << "the build ships " << model.library << ", for which this test states no expectation";
            continue;
        }
        check(model, found->second);
    }
    for (const auto& entry : expected)
        EXPECT_NE(g_fFindModel(entry.first), nullptr)
            << "an expectation for " << entry.first << ", which the build does not ship";
}

} // namespace shipped
