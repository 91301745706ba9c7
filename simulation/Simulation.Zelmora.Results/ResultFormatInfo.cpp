/*
 * Supplies the English text for each result identifier and passes other format requests on to a
 * wrapped provider. The descriptions sit in a constant table indexed directly by tag number, and a
 * compile-time check ties the row order to the tags in ResultId. A caller asks GetFormat for the
 * ResultId or ResultTypeId format, gets this object back, and can then ask it for descriptions.
 * Identifiers described by the model bypass the table and carry their own text.
 */
#include "simulation/Simulation.Zelmora.Results/ResultFormatInfo.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Results/ResultTypeId.h"

namespace Simulation::Zelmora::Results {
namespace {

using Tags = ResultId::Tags;

// One table row. The tag is not needed for the lookup, which goes by position, but it lets the
// compile-time check prove that each row stands at the right index. The text is a view of a string
// literal, which lives for the whole run, so the view cannot dangle.
struct Description {
    Tags tag;
    std::string_view text;
};

// One row per fixed identifier, in tag order.  Several families share a
// text ("count", "the waiting time"); their identifiers stay distinct.
constexpr std::array<Description, ResultId::FixedCaseCount> kDescriptions = {{
    {Tags::TimeId, "time"},
    {Tags::SamplingStatsCountId, "count"},
    {Tags::SamplingStatsMinimumId, "minimum"},
    {Tags::SamplingStatsMaximumId, "maximum"},
    {Tags::SamplingStatsMeanId, "mean"},
    {Tags::SamplingStatsMean2Id, "mean square"},
    {Tags::SamplingStatsVarianceId, "variance"},
    {Tags::SamplingStatsDeviationId, "deviation"},
    {Tags::SamplingStatsNormalisedId, "is the statistics normalised?"},
    {Tags::TimingStatsCountId, "count"},
    {Tags::TimingStatsMinimumId, "minimum"},
    {Tags::TimingStatsMaximumId, "maximum"},
    {Tags::TimingStatsMinimumTimeId, "the time of minimum"},
    {Tags::TimingStatsMaximumTimeId, "the time of maximum"},
    {Tags::TimingStatsStartTimeId, "the start time"},
    {Tags::TimingStatsLastTimeId, "the last time"},
    {Tags::TimingStatsMeanId, "mean"},
    {Tags::TimingStatsVarianceId, "variance"},
    {Tags::TimingStatsDeviationId, "deviation"},
    {Tags::TimingStatsSumId, "sum"},
    {Tags::TimingStatsSum2Id, "sum square"},
    {Tags::QueueInputStrategyId, "the enqueueing strategy"},
    {Tags::QueueStoringStrategyId, "the storing strategy"},
    {Tags::QueueOutputStrategyId, "the dequeueing strategy"},
    {Tags::QueueEmptyId, "is the queue empty?"},
    {Tags::QueueFullId, "is the queue full?"},
    {Tags::QueueMaxCountId, "the queue capacity"},
    {Tags::QueueCountId, "the current queue size"},
    {Tags::QueueCountStatsId, "the queue size statistics"},
    {Tags::QueueInputCountId, "a total number of attempts to enqueue the items"},
    {Tags::QueueLostCountId, "a total number of the lost items when trying to enqueue"},
    {Tags::QueueStoreCountId, "a total number of the stored items"},
    {Tags::QueueOutputRequestCountId, "a total number of requests for dequeueing"},
    {Tags::QueueOutputCountId, "a total number of the dequeued items"},
    {Tags::QueueLoadFactorId, "the queue load (its size divided by its capacity)"},
    {Tags::QueueInputRateId, "how many attempts to enqueue per time?"},
    {Tags::QueueStoreRateId, "how many items were stored per time?"},
    {Tags::QueueOutputRequestRateId, "how many requests for dequeueing per time?"},
    {Tags::QueueOutputRateId, "how many items were dequeued per time?"},
    {Tags::QueueWaitTimeId, "the wait time (stored -> dequeued)"},
    {Tags::QueueTotalWaitTimeId, "the total wait time (tried to enqueue -> dequeued)"},
    {Tags::QueueInputWaitTimeId, "the enqueue wait time (tried to enqueue -> stored)"},
    {Tags::QueueOutputWaitTimeId, "the dequeue wait time (requested for dequeueing -> dequeued)"},
    {Tags::QueueRateId, "the average queue rate (= queue size / wait time)"},
    {Tags::ServerInitStateId, "the initial state"},
    {Tags::ServerStateId, "the current state"},
    {Tags::ServerTotalInputWaitTimeId, "the total time spent while waiting for input"},
    {Tags::ServerTotalProcessingTimeId, "the total time spent on actual processing the tasks"},
    {Tags::ServerTotalOutputWaitTimeId, "the total time spent on delivering the output"},
    {Tags::ServerTotalPreemptionTimeId, "the total time spent while being preempted"},
    {Tags::ServerInputWaitTimeId, "the time spent while waiting for input"},
    {Tags::ServerProcessingTimeId, "the time spent on processing the tasks"},
    {Tags::ServerOutputWaitTimeId, "the time spent on delivering the output"},
    {Tags::ServerPreemptionTimeId, "the time spent while being preempted"},
    {Tags::ServerInputWaitFactorId,
     "the relative time spent while waiting for input (from 0 to 1)"},
    {Tags::ServerProcessingFactorId,
     "the relative time spent on processing the tasks (from 0 to 1)"},
    {Tags::ServerOutputWaitFactorId,
     "the relative time spent on delivering the output (from 0 to 1)"},
    {Tags::ServerPreemptionFactorId, "the relative time spent while being preempted (from 0 to 1)"},
    {Tags::ArrivalProcessingTimeId, "the processing time of arrivals"},
    {Tags::ResourceCountId, "the current available count"},
    {Tags::ResourceCountStatsId, "the available count statistics"},
    {Tags::ResourceUtilisationCountId, "the current utilisation count"},
    {Tags::ResourceUtilisationCountStatsId, "the utilisation count statistics"},
    {Tags::ResourceQueueCountId, "the current queue length"},
    {Tags::ResourceQueueCountStatsId, "the queue length statistics"},
    {Tags::ResourceTotalWaitTimeId, "the total waiting time"},
    {Tags::ResourceWaitTimeId, "the waiting time"},
    {Tags::BlockQueueEmptyId, "is the queue empty?"},
    {Tags::BlockQueueContentId, "the current queue content"},
    {Tags::BlockQueueContentStatsId, "the queue content statistics"},
    {Tags::BlockEnqueueCountId, "the enqueue count"},
    {Tags::BlockZeroEntryEnqueueCountId, "the zero entry enqueue count"},
    {Tags::BlockQueueWaitTimeId, "the queue wait time"},
    {Tags::BlockNonZeroEntryQueueWaitTimeId, "the non-zero entry queue wait time"},
    {Tags::BlockQueueRateId, "the queue rate"},
    {Tags::FacilityQueueCountId, "the current queue length"},
    {Tags::FacilityQueueCountStatsId, "the queue length statistics"},
    {Tags::FacilityTotalWaitTimeId, "the total waiting time"},
    {Tags::FacilityWaitTimeId, "the waiting time"},
    {Tags::FacilityTotalHoldingTimeId, "the total holding time"},
    {Tags::FacilityHoldingTimeId, "the holding time"},
    {Tags::FacilityInterruptedId, "is the facility interrupted?"},
    {Tags::FacilityCountId, "the current available count"},
    {Tags::FacilityCountStatsId, "the available count statistics"},
    {Tags::FacilityCaptureCountId, "the capture count"},
    {Tags::FacilityUtilisationCountId, "the current utilisation count"},
    {Tags::FacilityUtilisationCountStatsId, "the utilisation count statistics"},
    {Tags::StorageCapacityId, "capacity"},
    {Tags::StorageQueueCountId, "the current queue length"},
    {Tags::StorageQueueCountStatsId, "the queue length statistics"},
    {Tags::StorageTotalWaitTimeId, "the total waiting time"},
    {Tags::StorageWaitTimeId, "the waiting time"},
    {Tags::StorageAverageHoldingTimeId, "the average holding time"},
    {Tags::StorageContentId, "the current content"},
    {Tags::StorageContentStatsId, "the content statistics"},
    {Tags::StorageUseCountId, "the use count"},
    {Tags::StorageUsedContentId, "the used content"},
    {Tags::StorageContentUtilisationId, "the current content utilisation"},
    {Tags::StorageContentUtilisationStatsId, "the content utilisation statistics"},
    {Tags::LinkChainQueueCountId, "the current queue length"},
    {Tags::LinkChainQueueCountStatsId, "the queue length statistics"},
    {Tags::LinkChainTotalWaitTimeId, "the total waiting time"},
    {Tags::LinkChainWaitTimeId, "the waiting time"},
    {Tags::LinkChainAverageResidenceTimeId, "the average residence time"},
}};

// Walks the table and compares each row's tag with its index. It also catches a row that was left
// out: the array has a fixed size of 104, so with one row too few the last element is
// value-initialised and its tag is 0, which differs from index 103. A row too many does not
// compile in the first place.
constexpr bool DescriptionsAreInTagOrder() {
    for (std::size_t i = 0; i < kDescriptions.size(); ++i) {
        // Two swapped rows fail here: with the rows for tags 1 and 2 exchanged, index 1 would hold
        // tag 2. Texts alone could not show this, because several rows read the same.
        if (static_cast<std::size_t>(kDescriptions[i].tag) != i) return false;
    }
    return true;
}
// Stops the build when an identifier is added or moved in ResultId.h without the same change in
// the table; otherwise values would be printed with a neighbour's description.
static_assert(DescriptionsAreInTagOrder());

}  // namespace

// Shares ownership of the wrapped provider, so it stays alive at least as long as this object.
ResultFormatInfo::ResultFormatInfo(std::shared_ptr<const Corvanta::Base::IFormatProvider> provider)
    : provider_(std::move(provider)) {
    // GetFormat calls through provider_ without testing it, so null is refused here. The test is
    // on the member because the parameter was moved from.
    if (!provider_) throw Corvanta::Base::ArgumentNullException();
}

// Chooses by the requested type alone. The two result types are answered here and are not offered
// to the wrapped provider, so that provider cannot override the descriptions.
const Corvanta::Base::IFormatProvider* ResultFormatInfo::GetFormat(
    const std::type_info& formatType) const {
    // Comparing type_info objects compares the types themselves, so the request must name exactly
    // one of these two. The returned pointer does not own this object and must not outlive it.
    if (formatType == typeid(ResultId) || formatType == typeid(ResultTypeId)) return this;
    // The answer is passed on unchanged, whatever it is.
    return provider_->GetFormat(formatType);
}

// A fixed identifier gives a text in each case; an empty optional arises just for a CustomResultId
// created without one. Callers therefore have to handle a missing description.
std::optional<std::string> ResultFormatInfo::GetDescription(const ResultId& id) const {
    // This test must come before the table access: CustomResultId has tag 104, while the last row
    // has index 103, so indexing with it would read past the end. An empty string given by the
    // model is returned as a present text, distinct from no text.
    if (id.IsCustomResultId()) return id.Text();
    // Position equals tag, so no search is needed. FacilityWaitTimeId has tag 78 and takes row 78,
    // "the waiting time"; LinkChainWaitTimeId, tag 102, yields the same words from its own row.
    return std::string(kDescriptions[static_cast<std::size_t>(id.Tag())].text);
}

}  // namespace Simulation::Zelmora::Results
