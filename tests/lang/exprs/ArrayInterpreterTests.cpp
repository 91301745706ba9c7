// Arrays through the interpreter's memoising translation map: an array of
// stocks over an array of flows runs like the same stocks written one by one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/Simulation.Zelmora/Specs.h"
#include "tests/lang/exprs/MemoisingInterpreter.h"
#include "tests/lang/terms/TermTestSupport.h"

namespace Corvanta::Lang::Terms::Testing {
namespace {

namespace Z = Simulation::Zelmora;

class ArrayInterpreterTest : public ModelFixture {
protected:
    // Every unit translated through one memoising map, a unit's readers
    // being the units that it influences; the values of the items at the
    // integration times (an item is a unit, or the element k of an array
    // unit).
    using Item = E::Testing::TrajectoryItem;
    std::vector<std::vector<double>> Trajectories(const std::vector<Item>& items,
                                                  Z::Method method) {
        return E::Testing::Trajectories(system, items, method, 0.1, 2);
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
