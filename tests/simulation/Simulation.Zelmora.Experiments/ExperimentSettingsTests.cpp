// What an experiment refuses to hold: a negative number of runs and run
// settings (Specs) that a run would refuse; a refused setting leaves the old
// one in place.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Experiments/Experiment.h"

namespace {

namespace E = Simulation::Zelmora::Experiments;
namespace Z = Simulation::Zelmora;

TEST(ExperimentSettingsTest, ANegativeRunCountIsRefused) {
    E::Experiment e;
    e.SetRunCount(3);
    try {
        e.SetRunCount(-1);
        ADD_FAILURE() << "accepted";
    } catch (const Corvanta::Base::ArgumentOutOfRangeException& x) {
        EXPECT_EQ(std::string(x.what()), "Invalid experiment: RunCount = -1 is negative");
    }
    EXPECT_EQ(e.RunCount(), 3);
    e.SetRunCount(0);
    EXPECT_EQ(e.RunCount(), 0);
}

TEST(ExperimentSettingsTest, InvalidRunSettingsAreRefused) {
    E::Experiment e;
    Z::Specs bad = e.Specs();
    bad.DT = 0;
    try {
        e.SetSpecs(bad);
        ADD_FAILURE() << "accepted";
    } catch (const Corvanta::Base::ArgumentException& x) {
        EXPECT_EQ(std::string(x.what()),
                  "Invalid run settings: DT = 0 is not a positive finite number");
    }
    EXPECT_EQ(e.Specs().DT, 0.01);
    bad.DT = 1;
    bad.StopTime = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(e.SetSpecs(bad), Corvanta::Base::ArgumentException);
    EXPECT_EQ(e.Specs().StopTime, 10.0);
}

}  // namespace
