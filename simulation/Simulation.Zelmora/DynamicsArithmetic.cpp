#include "simulation/Simulation.Zelmora/DynamicsArithmetic.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "simulation/Simulation.Zelmora/DynamicsModule.h"

namespace Simulation::Zelmora {

namespace {

using Fn = ComputationFn<double, Point>;

// An operation of a chain with a constant operand, as one of the few kinds
// that the written operations come down to bit for bit: c + x is x + c and
// c * x is x * c (IEEE addition and multiplication commute), and x - c is
// x + (-c), subtraction being defined so.  A NaN c is added as it is, since
// negating it would flip the sign of the NaN passed on, where x - c and
// x + c pass on the same one.  Few kinds keep the chains typed by their
// kinds few.
enum class Kind : std::uint8_t { Add, SubFrom, Mul, Div, DivInto };
constexpr std::size_t KindCount = 5;

// The operations as written, before they become kinds.
enum class OpCode : std::uint8_t { Add, Sub, Mul, Div, AddTo, SubFrom, MulBy, DivInto };

struct ChainOp {
    Kind kind;
    double c;
};

ChainOp Folded(OpCode code, double c) {
    switch (code) {
        case OpCode::Add:
        case OpCode::AddTo: return {Kind::Add, c};
        case OpCode::Sub: return {Kind::Add, std::isnan(c) ? c : -c};
        case OpCode::SubFrom: return {Kind::SubFrom, c};
        case OpCode::Mul:
        case OpCode::MulBy: return {Kind::Mul, c};
        case OpCode::Div: return {Kind::Div, c};
        case OpCode::DivInto: return {Kind::DivInto, c};
    }
    return {Kind::Add, c};
}

template <Kind K>
[[gnu::always_inline]] inline double ApplyKind(double x, double c) {
    if constexpr (K == Kind::Add) return x + c;
    if constexpr (K == Kind::SubFrom) return c - x;
    if constexpr (K == Kind::Mul) return x * c;
    if constexpr (K == Kind::Div) return x / c;
    if constexpr (K == Kind::DivInto) return c / x;
}

constexpr std::size_t MaxChain = 6;  // Eval is unrolled to this length

[[gnu::always_inline]] inline double ApplyOp(const ChainOp& op, double x) {
    const double c = op.c;
    // Only the kinds below are ever made, so the jump needs no range test.
    if (std::uint8_t(op.kind) >= KindCount) __builtin_unreachable();
    switch (op.kind) {
        case Kind::Add: return ApplyKind<Kind::Add>(x, c);
        case Kind::SubFrom: return ApplyKind<Kind::SubFrom>(x, c);
        case Kind::Mul: return ApplyKind<Kind::Mul>(x, c);
        case Kind::Div: return ApplyKind<Kind::Div>(x, c);
        case Kind::DivInto: return ApplyKind<Kind::DivInto>(x, c);
    }
    return x;
}

// One source (a computation, or the time of the point) and the operations
// with constant operands applied to it after it, in the order written.
struct Operand {
    Operand() = default;
    // f is never empty: an operation with an empty operand is built as a
    // plain function before it gets here.
    explicit Operand(std::shared_ptr<const Fn> f) : source(std::move(f)), target(source->Target()) {}

    std::shared_ptr<const Fn> source;  // null: the time of the point
    // What invoking the source comes down to, invoked in its stead (an
    // integral's handle on itself is read as the integral, whose stored
    // values are then read without a call).
    const Fn* target = nullptr;
    std::array<ChainOp, MaxChain> ops{};
    std::size_t count = 0;

    bool IsPure() const noexcept { return !source || source->IsPure(); }

    // The source's value at p, before the operations.
    [[gnu::always_inline]] double Source(const Point& p) const {
        // A memo or an integral as the source is read without a call when
        // the value is stored.
        return target ? Dynamics<double>::InvokeFn(*target, p) : p.Time;
    }

    // x after all count operations.
    [[gnu::always_inline]] double ApplyAll(double x) const {
        // Unrolled, so that every position has branch sites of its own: a
        // chain's pattern is then predicted exactly, where one shared jump
        // over the kinds would not be.
        if (count > 0) x = ApplyOp(ops[0], x);
        if (count > 1) x = ApplyOp(ops[1], x);
        if (count > 2) x = ApplyOp(ops[2], x);
        if (count > 3) x = ApplyOp(ops[3], x);
        if (count > 4) x = ApplyOp(ops[4], x);
        if (count > 5) x = ApplyOp(ops[5], x);
        return x;
    }

    // x after the first N operations.
    template <int N>
    [[gnu::always_inline]] double ApplyFirst(double x) const {
        static_assert(N <= int(MaxChain));
        if constexpr (N > 0) x = ApplyOp(ops[0], x);
        if constexpr (N > 1) x = ApplyOp(ops[1], x);
        if constexpr (N > 2) x = ApplyOp(ops[2], x);
        if constexpr (N > 3) x = ApplyOp(ops[3], x);
        if constexpr (N > 4) x = ApplyOp(ops[4], x);
        if constexpr (N > 5) x = ApplyOp(ops[5], x);
        return x;
    }
};

// A chain of operations with constant operands over one source: built when
// an arithmetic operation takes a constant, it costs one call of the source
// (none for the time, which is read from the point) and then only the
// floating-point operations, in the order they were written.
class ChainFn : public Fn {
public:
    // Out of line, as every chain type's own constructor and destructor
    // come down to these.
    [[gnu::noinline]] explicit ChainFn(Operand&& operand) : operand_(std::move(operand)), pure_(operand_.IsPure()) {}
    [[gnu::noinline]] ~ChainFn() override = default;

    bool IsPure() const noexcept final { return pure_; }

    // The chain with one more operation, over the same source while there
    // is room.
    static Dynamics<double> Extend(const Dynamics<double>& a, ChainOp op) {
        if (const ChainFn* chain = Of(a); chain && chain->operand_.count < MaxChain) {
            Operand longer = chain->operand_;
            longer.ops[longer.count++] = op;
            return Make(std::move(longer));
        }
        Operand operand = OperandOf(a);
        if (operand.count == MaxChain) operand = Operand{a.Invoke()};
        operand.ops[operand.count++] = op;
        return Make(std::move(operand));
    }

    // a as an operand: a chain is taken apart into its source and its
    // operations, which are then evaluated in place of a call of it; the
    // time is read from the point rather than through its computation.
    static Operand OperandOf(const Dynamics<double>& a) {
        if (const ChainFn* chain = Of(a)) return chain->operand_;
        if (a == DynamicsModule::Time()) return Operand{};
        return Operand{a.Invoke()};
    }

protected:
    const Operand operand_;

private:
    static const ChainFn* Of(const Dynamics<double>& a) { return dynamic_cast<const ChainFn*>(a.Invoke().get()); }

    static Dynamics<double> Make(Operand operand);

    const bool pure_;
};

// The value of a chain's source at p: the time of the point, or its
// computation's value.
template <bool OverTime>
[[gnu::always_inline]] inline double SourceAt(const Operand& operand, const Point& p) {
    if constexpr (OverTime)
        return p.Time;
    else
        return Dynamics<double>::InvokeFn(*operand.target, p);
}

// A short chain with the kinds of its operations in its type: its
// evaluation is the source and the operations, with no jump between them.
template <bool OverTime, Kind... Ks>
class TypedChain final : public ChainFn {
public:
    using ChainFn::ChainFn;

    double Invoke(const Point& p) const override {
        double x = SourceAt<OverTime>(operand_, p);
        const ChainOp* op = operand_.ops.data();
        // Left to right, in the order written.
        ((x = ApplyKind<Ks>(x, (op++)->c)), ...);
        return x;
    }
};

// A longer chain of exactly N operations, whose kinds are looked at as it
// runs (a jump per operation).
template <std::size_t N, bool OverTime>
class ChainOf final : public ChainFn {
public:
    using ChainFn::ChainFn;

    double Invoke(const Point& p) const override {
        return operand_.ApplyFirst<int(N)>(SourceAt<OverTime>(operand_, p));
    }
};

// Chains up to this length are typed by their kinds: 5 + 25 + 125 types
// over each kind of source.
constexpr std::size_t MaxTyped = 3;

// Every chain type shares one kind of owner block, deleting through the
// virtual destructor, so that the many chain types add no owner code each.
struct DeleteChain {
    void operator()(const ChainFn* f) const noexcept { delete f; }
};

[[gnu::noinline]] Dynamics<double> Owned(const ChainFn* f) {
    return Dynamics<double>(std::shared_ptr<const ChainFn>(f, DeleteChain{}));
}

template <class C>
Dynamics<double> NewChain(Operand&& operand) {
    return Owned(new C(std::move(operand)));
}

// The typed chain whose first kinds are Ks and whose other ones are those
// of operand's operations from there on.
template <bool OverTime, Kind... Ks>
Dynamics<double> MakeTyped(Operand&& operand) {
    constexpr std::size_t n = sizeof...(Ks);
    if constexpr (n > 0) {
        if (operand.count == n) return NewChain<TypedChain<OverTime, Ks...>>(std::move(operand));
    }
    if constexpr (n < MaxTyped) {
        switch (operand.ops[n].kind) {
            case Kind::Add: return MakeTyped<OverTime, Ks..., Kind::Add>(std::move(operand));
            case Kind::SubFrom: return MakeTyped<OverTime, Ks..., Kind::SubFrom>(std::move(operand));
            case Kind::Mul: return MakeTyped<OverTime, Ks..., Kind::Mul>(std::move(operand));
            case Kind::Div: return MakeTyped<OverTime, Ks..., Kind::Div>(std::move(operand));
            case Kind::DivInto: return MakeTyped<OverTime, Ks..., Kind::DivInto>(std::move(operand));
        }
    }
    __builtin_unreachable();
}

template <bool OverTime>
Dynamics<double> MakeChain(Operand operand) {
    static_assert(MaxTyped == 3 && MaxChain == 6, "MakeChain makes chains of 1 to 6 operations");
    switch (operand.count) {
        case 4: return NewChain<ChainOf<4, OverTime>>(std::move(operand));
        case 5: return NewChain<ChainOf<5, OverTime>>(std::move(operand));
        case 6: return NewChain<ChainOf<6, OverTime>>(std::move(operand));
        default: return MakeTyped<OverTime>(std::move(operand));
    }
}

Dynamics<double> ChainFn::Make(Operand operand) {
    if (!operand.source) return MakeChain<true>(std::move(operand));
    return MakeChain<false>(std::move(operand));
}

// The shape of an operand as a BinaryFn has it in its type: no operation
// (0), one operation of a common kind (TypedShape + the kind), or any other
// chain (-1), whose kinds are looked at as it runs.
constexpr int TypedShape = 16;

// The operand's source at p where it needs no call (the time, or a value
// its memo shows stored), else null.
[[gnu::always_inline]] inline const double* StoredSource(const Operand& o, const Point& p) {
    if (!o.target) return &p.Time;
    return o.target->StoredAt(p);
}

// x, the value of the operand's source, through the operand's operations.
template <int S>
[[gnu::always_inline]] inline double ApplyShaped(const Operand& o, double x) {
    if constexpr (S >= TypedShape) {
        return ApplyKind<Kind(S - TypedShape)>(x, o.ops[0].c);
    } else if constexpr (S >= 0) {
        return o.template ApplyFirst<S>(x);
    } else {
        return o.ApplyAll(x);
    }
}

// a op b of two operands that are not constants, left one first; an
// operand that is a chain of constant operations is evaluated in place.  The
// common shapes of the operands' chains (none, one multiplication, division
// or addition) are part of the type, so that their evaluation tests nothing.
template <class Op, int SA, int SB>
class BinaryFn final : public Fn {
public:
    BinaryFn(Operand a, Operand b, Op op)
        : a_(std::move(a)), b_(std::move(b)), op_(op), pure_(a_.IsPure() && b_.IsPure()) {}

    // Where both sources need no call (stored values of memos and
    // integrals, the time), reading them has no effect and their order does
    // not matter; then the operation is a leaf, with nothing to save.
    double Invoke(const Point& p) const override {
        const double* x = StoredSource(a_, p);
        if (!x) [[unlikely]]
            return InvokeByCalls(p);
        const double* y = StoredSource(b_, p);
        if (!y) [[unlikely]]
            return InvokeByCalls(p);
        return op_(ApplyShaped<SA>(a_, *x), ApplyShaped<SB>(b_, *y));
    }
    bool IsPure() const noexcept override { return pure_; }

private:
    [[gnu::noinline]] double InvokeByCalls(const Point& p) const {
        const double x = ApplyShaped<SA>(a_, a_.Source(p));
        const double y = ApplyShaped<SB>(b_, b_.Source(p));
        return op_(x, y);
    }

    const Operand a_;
    const Operand b_;
    const Op op_;
    const bool pure_;
};

template <Kind K>
using TypedShapeOf = std::integral_constant<int, TypedShape + int(K)>;

template <class F>
Dynamics<double> WithShape(const Operand& o, F f) {
    if (o.count == 0) return f(std::integral_constant<int, 0>{});
    if (o.count == 1) {
        switch (o.ops[0].kind) {
            case Kind::Add: return f(TypedShapeOf<Kind::Add>{});
            case Kind::Mul: return f(TypedShapeOf<Kind::Mul>{});
            case Kind::Div: return f(TypedShapeOf<Kind::Div>{});
            default: break;
        }
    }
    return f(std::integral_constant<int, -1>{});
}

template <class Op>
Dynamics<double> NewBinary(const Dynamics<double>& a, const Dynamics<double>& b, Op op) {
    Operand x = ChainFn::OperandOf(a);
    Operand y = ChainFn::OperandOf(b);
    return WithShape(x, [&](auto sa) {
        return WithShape(y, [&](auto sb) {
            return Dynamics<double>(
                std::make_shared<const BinaryFn<Op, decltype(sa)::value, decltype(sb)::value>>(
                    std::move(x), std::move(y), op));
        });
    });
}

double Apply(OpCode code, double x, double y) {
    switch (code) {
        case OpCode::Add: return x + y;
        case OpCode::Sub: return x - y;
        case OpCode::Mul: return x * y;
        default: return x / y;
    }
}

OpCode Flipped(OpCode code) {
    switch (code) {
        case OpCode::Add: return OpCode::AddTo;
        case OpCode::Sub: return OpCode::SubFrom;
        case OpCode::Mul: return OpCode::MulBy;
        default: return OpCode::DivInto;
    }
}

// a op b, with constants folded in when the computation is built: two
// constants give a constant, and a constant operand joins a chain over the
// other one.  A constant has no effects, so leaving out its invocation
// changes nothing but the time taken.
template <class Op>
Dynamics<double> Binary(OpCode code, const Dynamics<double>& a, const Dynamics<double>& b, Op op) {
    const double* ca = a.ConstantValue();
    const double* cb = b.ConstantValue();
    // An empty operand stays a usage error at the invocation.
    if (!a || !b) ca = cb = nullptr;
    if (ca && cb) return Dynamics<double>::From(Apply(code, *ca, *cb));
    if (cb) return ChainFn::Extend(a, Folded(code, *cb));
    if (ca) return ChainFn::Extend(b, Folded(Flipped(code), *ca));
    if (!a || !b)
        return Dynamics<double>([a, b, op](const Point& p) {
            const double x = a(p);
            const double y = b(p);
            return op(x, y);
        });
    return NewBinary(a, b, op);
}

}  // namespace

Dynamics<double> op_Addition(const Dynamics<double>& a, const Dynamics<double>& b) {
    return Binary(OpCode::Add, a, b, [](double x, double y) { return x + y; });
}

Dynamics<double> op_Subtraction(const Dynamics<double>& a, const Dynamics<double>& b) {
    return Binary(OpCode::Sub, a, b, [](double x, double y) { return x - y; });
}

Dynamics<double> op_Multiply(const Dynamics<double>& a, const Dynamics<double>& b) {
    return Binary(OpCode::Mul, a, b, [](double x, double y) { return x * y; });
}

Dynamics<double> op_Division(const Dynamics<double>& a, const Dynamics<double>& b) {
    return Binary(OpCode::Div, a, b, [](double x, double y) { return x / y; });
}

Dynamics<double> op_Division(const Dynamics<double>& a, double c) {
    if (const double* ca = a.ConstantValue()) return Dynamics<double>::From(*ca / c);
    if (!a) return Dynamics<double>([a, c](const Point& p) { return a(p) / c; });
    return ChainFn::Extend(a, Folded(OpCode::Div, c));
}

}  // namespace Simulation::Zelmora
