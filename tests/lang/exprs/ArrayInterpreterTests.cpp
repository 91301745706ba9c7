// Arrays through the interpreter's memoising translation map: an array of
// stocks over an array of flows runs like the same stocks written one by one.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora/Point.h"
#include "simulation/Simulation.Zelmora/Run.h"
#include "tests/lang/terms/TermTestSupport.h"
#include "translation/builtins/ArrayBuiltins.h"
#include "translation/builtins/TranslationMap.h"
#include "translation/builtins/Translator.h"
#include "translation/values/Translation.h"
#include "translation/values/TranslationComp.h"

namespace Corvanta::Lang::Terms::Testing {
namespace {

namespace T = Translations;
namespace Z = Simulation::Zelmora;
namespace TO = Translations::TranslationOptionModule;

using UnitMap = T::TranslationMap<CompUnit*>;

// The map of a run as the terms and expressions read it; arrays bind their
// index units in maps derived from it.
class RunLookup final : public TranslationLookup {
public:
    explicit RunLookup(const UnitMap& map) : map_(map) {}
    TranslationSim Find(CompUnit& unit) const override { return map_.Item(&unit); }
    TranslationSim Arr(CompUnit& element, const std::vector<CompUnit*>& indices) const override {
        return map_.Arr(&element, indices);
    }

private:
    UnitMap map_;
};

class UnitTranslator final : public T::ITranslator<CompUnit*> {
public:
    explicit UnitTranslator(CompUnit* unit) : unit_(unit) {}
    T::SimulationOf<T::TranslationOption> GetTranslation(const UnitMap& map) const override {
        const RunLookup lookup(map);
        return E::GetUnitTranslation(*unit_, lookup);
    }

private:
    CompUnit* unit_;
};

double ValueAt(const T::TranslationOption& o, const Z::Point& p) {
    const auto& comp = o.Item().Comp();
    if (comp.IsConstTranslation()) {
        if (o.Item().IsIntTranslation()) return comp.Value().ItemAs<std::int32_t>();
        return comp.Value().ItemAs<double>();
    }
    if (!comp.IsDynamicsTranslation()) throw Base::InvalidOperationException();
    return comp.Value().ItemAs<T::DynamicsOf<double>>()(p);
}

class ArrayInterpreterTest : public ModelFixture {
protected:
    // Every unit translated through one memoising map, a unit's readers
    // being the units that it influences; the values of the items at the
    // integration times (an item is a unit, or the element k of an array
    // unit).
    struct Item {
        CompUnit* unit;
        std::int32_t index = -1;
    };
    std::vector<std::vector<double>> Trajectories(const std::vector<Item>& items,
                                                  Z::Method method) {
        std::vector<CompUnit*> keys;
        auto e = system.Units().GetEnumerator();
        while (e->MoveNext()) keys.push_back(e->Current());
        auto translate = T::TranslatorModule::Translate<CompUnit*>(
            keys,
            [](CompUnit* const& u) -> T::ITranslatorPtr<CompUnit*> {
                return std::make_shared<UnitTranslator>(u);
            },
            [](CompUnit* const& u) {
                std::vector<CompUnit*> readers;
                auto r = u->Outputs().GetEnumerator();
                while (r->MoveNext()) readers.push_back(r->Current());
                return readers;
            },
            [](CompUnit* const& u) -> std::optional<CompUnit*> {
                CompUnit* twin = u->InitialOrNull();
                if (twin && twin != u) return twin;
                return std::nullopt;
            },
            [](CompUnit* const&) -> std::optional<CompUnit*> { return std::nullopt; });
        Z::Specs specs;
        specs.StartTime = 0;
        specs.StopTime = 2;
        specs.DT = 0.1;
        specs.Method = method;
        using Result = std::vector<std::vector<double>>;
        T::SimulationOf<Result> run([translate, items](const Z::Run& r) {
            const auto translations = translate(r);
            Result out;
            for (const Item& item : items) {
                T::TranslationOption o = translations.at(item.unit);
                if (item.index >= 0) o = TO::Nths(o, {TO::FromInt(item.index)});
                auto& values = out.emplace_back();
                for (const Z::Point& p : r.IntegPoints()) values.push_back(ValueAt(o, p));
            }
            return out;
        });
        return Z::SimulationModule::RunBySeriesIndex(1, 0, specs, run);
    }
};

TEST_F(ArrayInterpreterTest, AnArrayOfStocksRunsLikeItsStocksOneByOne) {
    Define("r", "1 .. 10");
    Define("flows", "[0.1 * i * time - 0.05 * i | i <- r]");
    CompUnit& stocks = Define("stocks", "[integ (flows[i], i) | i <- r]");
    std::vector<Item> items;
    for (std::int32_t k = 1; k <= 10; ++k) {
        const std::string n = std::to_string(k);
        CompUnit& stock =
            Define("stock" + n, "integ (0.1 * " + n + " * time - 0.05 * " + n + ", " + n + ")");
        items.push_back({&stock});
        items.push_back({&stocks, k});
    }
    for (Z::Method method : {Z::Method::Euler, Z::Method::RungeKutta4}) {
        SCOPED_TRACE(static_cast<int>(method));
        const auto runs = Trajectories(items, method);
        for (std::size_t k = 0; k < 10; ++k) {
            const auto& scalar = runs[2 * k];
            const auto& element = runs[2 * k + 1];
            ASSERT_EQ(scalar.size(), 21u);
            ASSERT_EQ(element.size(), scalar.size());
            EXPECT_EQ(element.front(), static_cast<double>(k + 1));
            for (std::size_t p = 0; p < scalar.size(); ++p)
                EXPECT_DOUBLE_EQ(element[p], scalar[p]) << "stock " << k + 1 << " point " << p;
            // The stocks differ from one another.
            if (k > 0) {
                EXPECT_NE(scalar.back(), runs[2 * k - 2].back());
            }
        }
    }
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing
