#pragma once
// Combinator readers over the streaming XML reader.  A reader is a value
// that, applied to the stream positioned at some node, declines (Skip) or
// produces a value, saying whether it moved the stream.  Readers are built
// with a guard on element names (Elem), walks over the children of an
// element (Contents and its kin), alternatives (operator|), mapping and the
// steps of a workflow (XmlReaderBuilder).  The stream only moves forward: a
// reader that declines after moving leaves the stream where it moved it.
//
// Readers of fixed shape are made once and shared; copying a reader copies
// one shared pointer.  The templates are instantiated once, in
// XmlReaderModule.cpp, for the value types the engine reads most.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/xml/XmlReader.h"
#include "diagrams/reader/XmlResult.h"

namespace Corvanta::Diagrams {

using XmlStream = Corvanta::Xml::XmlReader;

template <class T>
class XmlReader {
public:
    using ValueType = T;
    using Function = std::function<XmlResult<T>(XmlStream&)>;

    template <class F,
              class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, XmlReader> &&
                                       std::is_invocable_r_v<XmlResult<T>, F&, XmlStream&>>>
    explicit XmlReader(F function)
        : function_(std::make_shared<const Function>(std::move(function))) {}

    XmlResult<T> operator()(XmlStream& stream) const { return (*function_)(stream); }

private:
    std::shared_ptr<const Function> function_;
};

namespace Detail {
// The one walk over the children of the element under the stream, shared by
// Contents, SelectContents and TryFindContents: every node one level below
// the container is offered; the walk stops on the container's end tag.
void WalkContents(XmlStream& stream, const std::function<void(XmlStream&)>& offer);
}  // namespace Detail

namespace XmlReaderModule {

// Applies the reader; a reader that declines raises XmlException ("Invalid
// input data").  The stream is not repositioned.
template <class T>
T Run(XmlStream& stream, const XmlReader<T>& reader) {
    XmlResult<T> result = reader(stream);
    if (result.IsSkip()) throw Base::XmlException();
    return std::move(result).Value();
}

// Applies f to a value, keeping the kind of success; never runs f on Skip.
template <class F, class T>
auto Map(F f, XmlReader<T> reader) -> XmlReader<std::invoke_result_t<F&, T>> {
    using U = std::invoke_result_t<F&, T>;
    return XmlReader<U>([f = std::move(f), reader = std::move(reader)](XmlStream& s) mutable {
        XmlResult<T> r = reader(s);
        switch (r.Tag()) {
            case XmlResultTag::Success:
                return XmlResult<U>::NewSuccess(f(std::move(r).Value()));
            case XmlResultTag::SuccessWithEffect:
                return XmlResult<U>::NewSuccessWithEffect(f(std::move(r).Value()));
            case XmlResultTag::Skip:
                break;
        }
        return XmlResult<U>::Skip();
    });
}

// The stream itself, for imperative reading code; does not move.
const XmlReader<XmlStream*>& Reader();
// The attribute of the current element; an absent one gives Success with no
// value, never Skip.  Does not move.
XmlReader<std::optional<std::string>> Attr(std::string name);
// The XML text inside the current element (or with its own tags); the
// stream ends on the node after the element.
const XmlReader<std::string>& InnerXml();
const XmlReader<std::string>& OuterXml();
// The text of the element under the stream (after passing over whitespace
// and comments); Skip when no element start is there.  The stream is left
// on the element's end tag, or on the element itself when it is one empty
// tag, which gives the empty text.
const XmlReader<std::string>& Text();

// Declines always.
template <class T>
XmlReader<T> Skip() {
    return XmlReader<T>([](XmlStream&) { return XmlResult<T>::Skip(); });
}

// Applies the body on the start tag of the named element; Skip otherwise,
// having passed over whitespace and comments only.
template <class T>
XmlReader<T> Elem(std::string name, XmlReader<T> body) {
    return XmlReader<T>([name = std::move(name), body = std::move(body)](XmlStream& s) {
        if (!s.IsStartElement(name)) return XmlResult<T>::Skip();
        return body(s);
    });
}

// Offers every child node of the current element to the reader, ignoring
// what it gives.  Always SuccessWithEffect.
XmlReader<Unit> Contents(XmlReader<Unit> child);

// The values of the children on which the reader succeeds, in document order.
template <class T>
XmlReader<std::vector<T>> SelectContents(XmlReader<T> child) {
    return XmlReader<std::vector<T>>([child = std::move(child)](XmlStream& s) {
        std::vector<T> values;
        Detail::WalkContents(s, [&](XmlStream& at) {
            XmlResult<T> r = child(at);
            if (r.HasValue()) values.push_back(std::move(r).Value());
        });
        return XmlResult<std::vector<T>>::NewSuccessWithEffect(std::move(values));
    });
}

// The value of the first child on which the reader succeeds; later children
// are not offered, but the walk still reads to the container's end.
template <class T>
XmlReader<std::optional<T>> TryFindContents(XmlReader<T> child) {
    return XmlReader<std::optional<T>>([child = std::move(child)](XmlStream& s) {
        std::optional<T> found;
        Detail::WalkContents(s, [&](XmlStream& at) {
            if (found) return;
            XmlResult<T> r = child(at);
            if (r.HasValue()) found.emplace(std::move(r).Value());
        });
        return XmlResult<std::optional<T>>::NewSuccessWithEffect(std::move(found));
    });
}

// TryFindContents whose missing value raises XmlException ("Not found").
template <class T>
XmlReader<T> FindContents(XmlReader<T> child) {
    return Map(
        [](std::optional<T> value) -> T {
            if (!value) throw Base::XmlException("Not found");
            return std::move(*value);
        },
        TryFindContents(std::move(child)));
}

}  // namespace XmlReaderModule

namespace XmlReaderImpl {

// Runs the reader and hands its value to the continuation, whose reader runs
// next.  A moving first step makes a Success of the second one a
// SuccessWithEffect; a declining second step declines the whole.
template <class T, class K>
auto bindXR(XmlReader<T> reader, K continuation) -> std::invoke_result_t<K&, T> {
    using Next = std::invoke_result_t<K&, T>;
    using U = typename Next::ValueType;
    return Next(
        [reader = std::move(reader), continuation = std::move(continuation)](XmlStream& s) mutable {
            XmlResult<T> a = reader(s);
            switch (a.Tag()) {
                case XmlResultTag::Skip:
                    return XmlResult<U>::Skip();
                case XmlResultTag::Success:
                    return continuation(std::move(a).Value())(s);
                case XmlResultTag::SuccessWithEffect:
                    break;
            }
            XmlResult<U> b = continuation(std::move(a).Value())(s);
            if (b.IsSuccess()) return XmlResult<U>::NewSuccessWithEffect(std::move(b).Value());
            return b;
        });
}

template <class U>
XmlReader<U> combineXR(XmlReader<Unit> first, XmlReader<U> second) {
    return bindXR(std::move(first), [second = std::move(second)](Unit) { return second; });
}

}  // namespace XmlReaderImpl

// The steps of the reader workflow.
namespace XmlReaderBuilder {

template <class T>
XmlReader<std::decay_t<T>> Return(T value) {
    using V = std::decay_t<T>;
    return XmlReader<V>(
        [value = V(std::move(value))](XmlStream&) { return XmlResult<V>::NewSuccess(value); });
}

template <class T, class K>
auto Bind(XmlReader<T> reader, K continuation) {
    return XmlReaderImpl::bindXR(std::move(reader), std::move(continuation));
}

// Makes the reader afresh at every application, so that whatever its body
// fills is new each time.
template <class G>
auto Delay(G make) -> std::invoke_result_t<G&> {
    using R = std::invoke_result_t<G&>;
    using T = typename R::ValueType;
    return R([make = std::move(make)](XmlStream& s) mutable -> XmlResult<T> { return make()(s); });
}

// The empty step: Success of unit, does not move.
const XmlReader<Unit>& Zero();

template <class U>
XmlReader<U> Combine(XmlReader<Unit> first, XmlReader<U> second) {
    return XmlReaderImpl::combineXR(std::move(first), std::move(second));
}

}  // namespace XmlReaderBuilder

// The choice of two readers (the workflow's "+++"): the first, and when it
// declines the second, from where the first left the stream.
template <class T>
XmlReader<T> operator|(XmlReader<T> first, XmlReader<T> second) {
    return XmlReader<T>([first = std::move(first), second = std::move(second)](XmlStream& s) {
        XmlResult<T> r = first(s);
        if (r.HasValue()) return r;
        return second(s);
    });
}

extern template class XmlResult<Unit>;
extern template class XmlResult<std::string>;
extern template class XmlResult<std::optional<std::string>>;
extern template class XmlResult<double>;
extern template class XmlResult<std::int32_t>;
extern template class XmlResult<std::int64_t>;
extern template class XmlReader<Unit>;
extern template class XmlReader<std::string>;
extern template class XmlReader<std::optional<std::string>>;
extern template class XmlReader<double>;
extern template class XmlReader<std::int32_t>;
extern template class XmlReader<std::int64_t>;
extern template class XmlReader<XmlStream*>;

namespace XmlReaderModule {
extern template XmlReader<Unit> Elem<Unit>(std::string, XmlReader<Unit>);
extern template XmlReader<std::string> Elem<std::string>(std::string, XmlReader<std::string>);
extern template XmlReader<double> Elem<double>(std::string, XmlReader<double>);
extern template XmlReader<std::int32_t> Elem<std::int32_t>(std::string, XmlReader<std::int32_t>);
extern template XmlReader<Unit> Skip<Unit>();
extern template XmlReader<std::vector<std::int32_t>> SelectContents<std::int32_t>(
    XmlReader<std::int32_t>);
extern template XmlReader<std::vector<double>> SelectContents<double>(XmlReader<double>);
}  // namespace XmlReaderModule

extern template XmlReader<Unit> operator|(XmlReader<Unit>, XmlReader<Unit>);

}  // namespace Corvanta::Diagrams
