/*
 * Applies one set of operations to a source by switching on its tag and handing the call to the
 * item, object, array or separator inside it. Renaming nested sources is done lazily: TryRenameAll
 * renames the top level at once and puts an object or array into a wrapper that keeps the name
 * function. When the wrapper is asked for its properties or items, it passes each one through
 * Detail::TryRenameAll, which may yield further wrappers, so nesting is handled level by level.
 * The wrappers share one copy of the function and cache no results.
 */
#include "simulation/Simulation.Zelmora.Results/ResultSourceModule.h"

#include <utility>
#include <vector>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Results/ResultArray.h"
#include "simulation/Simulation.Zelmora.Results/ResultItem.h"
#include "simulation/Simulation.Zelmora.Results/ResultObject.h"
#include "simulation/Simulation.Zelmora.Results/ResultSeparator.h"

namespace Simulation::Zelmora::Results {
namespace {

using NameFunctionPtr = std::shared_ptr<const ResultNameFunction>;

// A property whose source was renamed; label and id stay those of the
// property it replaces.
class RenamedResultProperty final : public ResultProperty {
public:
    RenamedResultProperty(ResultPropertyPtr property, ResultSource source)
        : property_(std::move(property)), source_(std::move(source)) {}

    const std::string& Label() const override { return property_->Label(); }
    const ResultId& Id() const override { return property_->Id(); }
    const ResultSource& Source() const override { return source_; }

private:
    const ResultPropertyPtr property_;
    const ResultSource source_;
};

// An object renamed at top level whose properties are renamed by f anew at
// every request.  f renames the properties of the object as it was before
// the top-level rename: the renamed object names its properties after its
// new name already, and f applied once more would rename them twice (a
// prefix "m." would give "m.m.q.count" for the property "count" of "q").
class RenamedResultObject final : public ResultObject {
public:
    RenamedResultObject(NameFunctionPtr f, ResultObjectPtr object, ResultObjectPtr propertiesOf)
        : f_(std::move(f)), object_(std::move(object)), propertiesOf_(std::move(propertiesOf)) {}

    std::string Name() const override { return object_->Name(); }
    ResultTypeId TypeId() const override { return object_->TypeId(); }
    ResultSignal Signal() const override { return object_->Signal(); }

    // Asks for the properties afresh and passes each source through f, keeping their order. A
    // property is left out when f gives no name for it, so the result can be shorter than the
    // input or empty. Since nothing is cached, f must stay callable for as long as the wrapper is
    // used, and an exception from it leaves through here.
    std::vector<ResultPropertyPtr> Properties() const override {
        const std::vector<ResultPropertyPtr> properties = propertiesOf_->Properties();
        std::vector<ResultPropertyPtr> renamed;
        renamed.reserve(properties.size());
        for (const ResultPropertyPtr& property : properties) {
            if (auto source = Detail::TryRenameAll(f_, property->Source())) {
                renamed.push_back(
                    std::make_shared<const RenamedResultProperty>(property, std::move(*source)));
            }
        }
        return renamed;
    }

    // The same function around the inner object renamed, whose properties
    // now take their names from the new name.
    ResultObjectPtr Rename(std::string name) const override {
        // The name given is taken as it is, without f, which acts only on the properties. With a
        // function that prefixes "m." and the new name "z", the object is called "z" and its
        // property "z.count" comes out as "m.z.count".
        ResultObjectPtr inner = object_->Rename(std::move(name));
        return std::make_shared<const RenamedResultObject>(f_, inner, inner);
    }

private:
    const NameFunctionPtr f_;
    const ResultObjectPtr object_;
    const ResultObjectPtr propertiesOf_;
};

// An array renamed at top level whose elements are renamed by f anew at
// every request.
class RenamedResultArray final : public ResultArray {
public:
    RenamedResultArray(NameFunctionPtr f, ResultArrayPtr array)
        : f_(std::move(f)), array_(std::move(array)) {}

    std::string Name() const override { return array_->Name(); }
    ResultTypeId TypeId() const override { return array_->TypeId(); }
    ResultSignal Signal() const override { return array_->Signal(); }

    // Each element goes through f under its own name. Dropped elements leave no gap: if f refuses
    // the second of three, the third is returned at index 1.
    std::vector<ResultSource> Items() const override {
        const std::vector<ResultSource> items = array_->Items();
        std::vector<ResultSource> renamed;
        renamed.reserve(items.size());
        for (const ResultSource& item : items) {
            if (auto source = Detail::TryRenameAll(f_, item)) renamed.push_back(std::move(*source));
        }
        return renamed;
    }

    ResultArrayPtr Rename(std::string name) const override {
        return std::make_shared<const RenamedResultArray>(f_, array_->Rename(std::move(name)));
    }

private:
    const NameFunctionPtr f_;
    // One pointer is enough, where the object wrapper needs two: renaming an array leaves the
    // names of its elements alone, so f still meets the original ones, even after Rename.
    const ResultArrayPtr array_;
};

}  // namespace

namespace ResultSourceModule {

std::string Name(const ResultSource& source) {
    switch (source.Tag()) {
        case ResultSource::Tags::ResultItemSource:
            return source.Item()->Name();
        case ResultSource::Tags::ResultObjectSource:
            return source.Object()->Name();
        case ResultSource::Tags::ResultArraySource:
            return source.Array()->Name();
        case ResultSource::Tags::ResultSeparatorSource:
            return source.Separator()->Name();
    }
    // Reached only when the tag is none of the four cases; a new tag needs a case in each switch
    // of this file.
    throw Corvanta::Base::InvalidOperationException();
}

ResultTypeId TypeId(const ResultSource& source) {
    switch (source.Tag()) {
        case ResultSource::Tags::ResultItemSource:
            return source.Item()->TypeId();
        case ResultSource::Tags::ResultObjectSource:
            return source.Object()->TypeId();
        case ResultSource::Tags::ResultArraySource:
            return source.Array()->TypeId();
        case ResultSource::Tags::ResultSeparatorSource:
            return source.Separator()->TypeId();
    }
    throw Corvanta::Base::InvalidOperationException();
}

ResultSignal Signal(const ResultSource& source) {
    switch (source.Tag()) {
        case ResultSource::Tags::ResultItemSource:
            return source.Item()->Signal();
        case ResultSource::Tags::ResultObjectSource:
            return source.Object()->Signal();
        case ResultSource::Tags::ResultArraySource:
            return source.Array()->Signal();
        case ResultSource::Tags::ResultSeparatorSource:
            return ResultSignal::NewEmptyResultSignal();
    }
    throw Corvanta::Base::InvalidOperationException();
}

ResultSource Empty(std::string name, ResultId id) {
    return ResultSource::NewResultObjectSource(
        std::make_shared<const EmptyResultObject>(std::move(name), std::move(id)));
}

// The entity's own Rename supplies the renamed one, which is put back under the same tag.
// Detail::TryRenameAll relies on this when it reads source.Object() after testing only the renamed
// source.
ResultSource Rename(std::string name, const ResultSource& source) {
    switch (source.Tag()) {
        case ResultSource::Tags::ResultItemSource:
            return ResultSource::NewResultItemSource(source.Item()->Rename(std::move(name)));
        case ResultSource::Tags::ResultObjectSource:
            return ResultSource::NewResultObjectSource(source.Object()->Rename(std::move(name)));
        case ResultSource::Tags::ResultArraySource:
            return ResultSource::NewResultArraySource(source.Array()->Rename(std::move(name)));
        case ResultSource::Tags::ResultSeparatorSource:
            return ResultSource::NewResultSeparatorSource(
                source.Separator()->Rename(std::move(name)));
    }
    throw Corvanta::Base::InvalidOperationException();
}

std::optional<ResultSource> TryRenameAll(const ResultNameFunction& f, const ResultSource& source) {
    if (!f) throw Corvanta::Base::ArgumentNullException();
    // Copies f once into shared ownership, so the wrappers can outlive the caller's function
    // object. Anything that f captures by reference must still outlive them.
    return Detail::TryRenameAll(std::make_shared<const ResultNameFunction>(f), source);
}

}  // namespace ResultSourceModule

namespace Detail {

std::optional<ResultSource> TryRenameAll(const std::shared_ptr<const ResultNameFunction>& f,
                                         const ResultSource& source) {
    // Both the pointer and the function behind it are tested, since calling an empty std::function
    // would throw std::bad_function_call instead.
    if (!f || !*f) throw Corvanta::Base::ArgumentNullException();
    std::optional<std::string> name = (*f)(ResultSourceModule::Name(source));
    // Nested sources are not looked at when the top name is refused: an object goes with all its
    // properties, even those whose names f would have accepted.
    if (!name) return std::nullopt;
    ResultSource renamed = ResultSourceModule::Rename(std::move(*name), source);
    if (renamed.IsResultObjectSource()) {
        return ResultSource::NewResultObjectSource(
            std::make_shared<const RenamedResultObject>(f, renamed.Object(), source.Object()));
    }
    if (renamed.IsResultArraySource()) {
        return ResultSource::NewResultArraySource(
            std::make_shared<const RenamedResultArray>(f, renamed.Array()));
    }
    // Items and separators have nothing nested to rename later, so they need no wrapper.
    return renamed;
}

}  // namespace Detail
}  // namespace Simulation::Zelmora::Results
