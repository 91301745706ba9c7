#pragma once
// Shared pieces of the tests of the process built-ins: translations of
// every kind made from plain values, and transacts sent through chains in
// the fixture's run with the outcome of their processes recorded.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/translation/computations/CompTestSupport.h"
#include "translation/values/Translation.h"
#include "translation/values/TranslationOption.h"

namespace TranslationTests {

inline T::Translation IntOf(T::CompKind k, std::int32_t x) {
    return T::Translation::NewIntTranslation(CompFixture::Comp<std::int32_t>(k, x));
}
inline T::Translation DoubleOf(T::CompKind k, double x) {
    return T::Translation::NewDoubleTranslation(CompFixture::Comp<double>(k, x));
}
inline T::Translation BoolOf(T::CompKind k, bool x) {
    return T::Translation::NewBooleanTranslation(CompFixture::Comp<bool>(k, x));
}
inline T::TranslationOption Some(T::Translation t) {
    return T::TranslationOption::NewSomeTranslation(std::move(t));
}

// A translation of an array of rank 1 from the items of a translation
// value of one case (the case of the first).
inline T::TranslationValue ValueArray(std::int32_t start,
                                      const std::vector<T::TranslationValue>& items) {
    std::vector<T::Item> boxes;
    for (const auto& v : items) boxes.push_back(v.ItemBox());
    return ItemsArray(start, std::move(boxes));
}

class ProcessFixture : public CompFixture {
protected:
    // Sends a transact with the attributes through the chain from an event
    // at the time: the process takes the transact, then runs the chain.
    std::shared_ptr<Recorded<Z::Unit>> Send(const T::BlockChain& chain, double time,
                                            T::AttributeMap attributes = {},
                                            std::int32_t priority = 0) {
        auto r = std::make_shared<Recorded<Z::Unit>>();
        T::MapTransact t{B::TransactId::New(std::nullopt, time, priority), std::move(attributes)};
        auto pid = Z::ProcId::Create(run);
        Z::Proc<Z::Unit> body = Z::ProcWorkflow::proc.Bind(
            B::TransactModule::Take(t.TransactId),
            [t, chain](Z::Unit) { return B::BlockModule::Run(t, chain); });
        run.EventQueue->Enqueue(time, priority, [this, r, pid, body](const Z::Point& p) {
            pid->Started = true;
            body(pid, Record(r, pid->ContId), p);
        });
        return r;
    }

    // A chain that records the transact that reaches it, then ends.
    T::BlockChain Collect(std::shared_ptr<std::vector<T::MapTransact>> into, std::string tag = "") {
        return B::BlockModule::Compose(
            B::BlockModule::Arr<T::MapTransact>([this, into, tag](const T::MapTransact& t) {
                into->push_back(t);
                if (!tag.empty()) log.push_back(tag);
                return t;
            }),
            B::BlockModule::Terminate<T::MapTransact>());
    }

    static double Attr(const T::MapTransact& t, const std::string& name) {
        return std::any_cast<double>(t.Value.at(name));
    }
};

}  // namespace TranslationTests
