#pragma once
// A named value (item), a resource with named properties (object), sources
// indexed by subscripts (array) or a caption between sources (separator)
// that a run exposes.  The operations over any source are in
// ResultSourceModule.h.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace Simulation::Zelmora::Results {

class ResultItem;
class ResultObject;
class ResultArray;
class ResultSeparator;

class ResultSource {
public:
    enum class Tags : std::int32_t {
        ResultItemSource = 0,
        ResultObjectSource = 1,
        ResultArraySource = 2,
        ResultSeparatorSource = 3,
    };

    // The payload must not be null (ArgumentNullException).
    static ResultSource NewResultItemSource(std::shared_ptr<const ResultItem> item);
    static ResultSource NewResultObjectSource(std::shared_ptr<const ResultObject> object);
    static ResultSource NewResultArraySource(std::shared_ptr<const ResultArray> array);
    static ResultSource NewResultSeparatorSource(std::shared_ptr<const ResultSeparator> separator);

    bool IsResultItemSource() const noexcept { return Tag() == Tags::ResultItemSource; }
    bool IsResultObjectSource() const noexcept { return Tag() == Tags::ResultObjectSource; }
    bool IsResultArraySource() const noexcept { return Tag() == Tags::ResultArraySource; }
    bool IsResultSeparatorSource() const noexcept { return Tag() == Tags::ResultSeparatorSource; }

    Tags Tag() const noexcept { return static_cast<Tags>(payload_.index()); }

    // The payload of the case; a source of another case fails with an
    // invalid-operation error.
    const std::shared_ptr<const ResultItem>& Item() const;
    const std::shared_ptr<const ResultObject>& Object() const;
    const std::shared_ptr<const ResultArray>& Array() const;
    const std::shared_ptr<const ResultSeparator>& Separator() const;

    // Equal cases with the same payload object.
    friend bool operator==(const ResultSource&, const ResultSource&) = default;
    std::size_t Hash() const noexcept;

    // The case and its payload: "ResultItemSource (ResultItem \"x\")".
    std::string ToString() const;

private:
    using Payload =
        std::variant<std::shared_ptr<const ResultItem>, std::shared_ptr<const ResultObject>,
                     std::shared_ptr<const ResultArray>, std::shared_ptr<const ResultSeparator>>;
    explicit ResultSource(Payload payload) : payload_(std::move(payload)) {}

    Payload payload_;
};

}  // namespace Simulation::Zelmora::Results

template <>
struct std::hash<Simulation::Zelmora::Results::ResultSource> {
    std::size_t operator()(const Simulation::Zelmora::Results::ResultSource& s) const noexcept {
        return s.Hash();
    }
};
