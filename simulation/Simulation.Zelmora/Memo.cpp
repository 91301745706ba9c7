/*
 * Builds and throws the errors of the memo templates, keeping the message text out of the template
 * code. None of these functions returns, so a caller's next line can rely on its check having
 * passed.
 */
#include "simulation/Simulation.Zelmora/Memo.h"

#include <string>

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"

namespace Simulation::Zelmora::Detail {

using Corvanta::Base::FormatInt;

void ThrowSimulationMemoMisuse() {
    throw Corvanta::Base::InvalidOperationException(
        "Detected a logical error when the Simulation.memo computation was not created safely "
        "within "
        "the Simulation computation.");
}

void ThrowParameterMemoMisuse() {
    throw Corvanta::Base::InvalidOperationException(
        "Detected a logical error when the external parameter was misused repeatedly. Such a "
        "parameter "
        "should be created anew for each new simulation run especially if it performs some side "
        "effect.");
}

// Raised before the memo's mutex is taken, because locking a std::mutex twice on one thread is
// undefined behaviour.
void ThrowMemoReentered() {
    throw Corvanta::Base::InvalidOperationException(
        "The memoised computation asked for its own value while that value was being computed.");
}

void ThrowMemoRecurrentIteration() {
    throw Corvanta::Base::Exception("memo: recurrent loop");
}

// The iteration is compared first, so here it still matches and only the next phase moved while
// the step ran.
void ThrowMemoRecurrentPhase() {
    throw Corvanta::Base::Exception("memo recurrent loop");
}

void ThrowMemo0Recurrent() {
    throw Corvanta::Base::Exception("memo0: recurrent loop");
}

void ThrowPointOutsideMemoTable(const Point& p, std::int32_t iterationCount,
                                std::int32_t phaseCount) {
    throw Corvanta::Base::IndexOutOfRangeException(
        "The point of iteration " + FormatInt(p.Iteration) + " and phase " + FormatInt(p.Phase) +
        " lies outside the memo table of " + FormatInt(iterationCount) + " iterations and " +
        FormatInt(phaseCount) + " phases.");
}

// Serves both the size check made before allocating and a caught std::bad_alloc. The check allows
// 2^32 bytes: with 16-byte slots and 4 phases, that is 268435456 slots or 67108864 iterations.
void ThrowMemoTableTooLarge(std::int32_t iterationCount, std::int32_t phaseCount, std::size_t slotBytes) {
    throw Corvanta::Base::InvalidOperationException(
        "The memo table of " + FormatInt(iterationCount) + " iterations and " + FormatInt(phaseCount) +
        " phases (" + std::to_string(slotBytes) + " bytes each) does not fit in memory.");
}

}  // namespace Simulation::Zelmora::Detail
