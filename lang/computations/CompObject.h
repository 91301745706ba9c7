#pragma once

namespace Corvanta::Lang::Computations {

// The common base of the senders of unit notifications: models (systems and
// domains) and units.  Handlers that do not care who raised a notification
// take it as this.
class CompObject {
public:
    CompObject() = default;
    CompObject(const CompObject&) = delete;
    CompObject& operator=(const CompObject&) = delete;
    virtual ~CompObject() = default;
};

}  // namespace Corvanta::Lang::Computations
