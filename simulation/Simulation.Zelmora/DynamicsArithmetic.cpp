#include "simulation/Simulation.Zelmora/DynamicsArithmetic.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "simulation/Simulation.Zelmora/DynamicsModule.h"

namespace Simulation::Zelmora {

namespace {

using Fn = ComputationFn<double, Point>;

// An operation of a chain with a constant operand.  The constant keeps its
// side, so every operation is the one that was written.
enum class OpCode : std::uint8_t { Add, Sub, Mul, Div, AddTo, SubFrom, MulBy, DivInto };

struct ChainOp {
    OpCode code;
    double c;
};

constexpr std::size_t MaxChain = 6;  // Eval is unrolled to this length

[[gnu::always_inline]] inline double ApplyOp(const ChainOp& op, double x) {
    const double c = op.c;
    // Only the codes below are ever made, so the jump needs no range test.
    if (std::uint8_t(op.code) > std::uint8_t(OpCode::DivInto)) __builtin_unreachable();
    switch (op.code) {
        case OpCode::Add: return x + c;
        case OpCode::Sub: return x - c;
        case OpCode::Mul: return x * c;
        case OpCode::Div: return x / c;
        case OpCode::AddTo: return c + x;
        case OpCode::SubFrom: return c - x;
        case OpCode::MulBy: return c * x;
        case OpCode::DivInto: return c / x;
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

    // The value at p, of exactly N operations, or of count when N < 0.
    template <int N = -1>
    [[gnu::always_inline]] double Eval(const Point& p) const {
        // A memo or an integral as the source is read without a call when
        // the value is stored.
        double x = target ? Dynamics<double>::InvokeFn(*target, p) : p.Time;
        if constexpr (N >= 0) {
            return ApplyFirst<N>(x);
        }
        // Unrolled, so that every position has branch sites of its own: a
        // chain's pattern is then predicted exactly, where one shared jump
        // over the operation codes would not be.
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
    explicit ChainFn(Operand operand) : operand_(std::move(operand)), pure_(operand_.IsPure()) {}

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

// A chain of exactly N operations, over the time or over a computation:
// its evaluation has no test left but the operations' own.
template <std::size_t N, bool OverTime>
class ChainOf final : public ChainFn {
public:
    using ChainFn::ChainFn;

    double Invoke(const Point& p) const override {
        double x;
        if constexpr (OverTime)
            x = p.Time;
        else
            x = Dynamics<double>::InvokeFn(*operand_.target, p);
        return operand_.ApplyFirst<int(N)>(x);
    }
};

template <bool OverTime>
Dynamics<double> MakeChain(Operand operand) {
    switch (operand.count) {
        case 1: return Dynamics<double>(std::make_shared<const ChainOf<1, OverTime>>(std::move(operand)));
        case 2: return Dynamics<double>(std::make_shared<const ChainOf<2, OverTime>>(std::move(operand)));
        case 3: return Dynamics<double>(std::make_shared<const ChainOf<3, OverTime>>(std::move(operand)));
        case 4: return Dynamics<double>(std::make_shared<const ChainOf<4, OverTime>>(std::move(operand)));
        case 5: return Dynamics<double>(std::make_shared<const ChainOf<5, OverTime>>(std::move(operand)));
        default: return Dynamics<double>(std::make_shared<const ChainOf<6, OverTime>>(std::move(operand)));
    }
}

Dynamics<double> ChainFn::Make(Operand operand) {
    static_assert(MaxChain == 6, "MakeChain makes chains of 1 to 6 operations");
    if (!operand.source) return MakeChain<true>(std::move(operand));
    return MakeChain<false>(std::move(operand));
}

// a op b of two operands that are not constants, left one first; an
// operand that is a chain of constant operations is evaluated in place.  The
// common lengths of the operands' chains (none, one operation) are part of
// the type, so that their evaluation tests nothing.
template <class Op, int NA, int NB>
class BinaryFn final : public Fn {
public:
    BinaryFn(Operand a, Operand b, Op op)
        : a_(std::move(a)), b_(std::move(b)), op_(op), pure_(a_.IsPure() && b_.IsPure()) {}

    double Invoke(const Point& p) const override {
        const double x = a_.template Eval<NA>(p);
        const double y = b_.template Eval<NB>(p);
        return op_(x, y);
    }
    bool IsPure() const noexcept override { return pure_; }

private:
    const Operand a_;
    const Operand b_;
    const Op op_;
    const bool pure_;
};

// The length of an operand's chain as a BinaryFn has it in its type.
template <class F>
Dynamics<double> WithLength(std::size_t count, F f) {
    switch (count) {
        case 0: return f(std::integral_constant<int, 0>{});
        case 1: return f(std::integral_constant<int, 1>{});
        default: return f(std::integral_constant<int, -1>{});
    }
}

template <class Op>
Dynamics<double> NewBinary(const Dynamics<double>& a, const Dynamics<double>& b, Op op) {
    Operand x = ChainFn::OperandOf(a);
    Operand y = ChainFn::OperandOf(b);
    const std::size_t nx = x.count;
    const std::size_t ny = y.count;
    return WithLength(nx, [&](auto na) {
        return WithLength(ny, [&](auto nb) {
            return Dynamics<double>(
                std::make_shared<const BinaryFn<Op, decltype(na)::value, decltype(nb)::value>>(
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
    if (cb) return ChainFn::Extend(a, ChainOp{code, *cb});
    if (ca) return ChainFn::Extend(b, ChainOp{Flipped(code), *ca});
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
    return ChainFn::Extend(a, ChainOp{OpCode::Div, c});
}

}  // namespace Simulation::Zelmora
