#include "simulation/Simulation.Zelmora/DynamicsArithmetic.h"

#include <array>
#include <cstdint>
#include <memory>
#include <typeinfo>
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

constexpr std::size_t MaxChain = 6;  // Invoke is unrolled to this length

// A chain of operations with constant operands over one source: built when
// an arithmetic operation takes a constant, it costs one call of the source
// (none for the time, which is read from the point) and then only the
// floating-point operations, in the order they were written.
class ChainFn final : public Fn {
public:
    ChainFn(std::shared_ptr<const Fn> source, const std::array<ChainOp, MaxChain>& ops, std::size_t count)
        : source_(std::move(source)), ops_(ops), count_(count), pure_(!source_ || source_->IsPure()) {}

    bool IsPure() const noexcept override { return pure_; }

    double Invoke(const Point& p) const override {
        double x = source_ ? source_->Invoke(p) : p.Time;
        // Unrolled, so that every position has branch sites of its own: a
        // chain's pattern is then predicted exactly, where one shared jump
        // over the operation codes would not be.
        x = Apply(ops_[0], x);
        if (count_ > 1) x = Apply(ops_[1], x);
        if (count_ > 2) x = Apply(ops_[2], x);
        if (count_ > 3) x = Apply(ops_[3], x);
        if (count_ > 4) x = Apply(ops_[4], x);
        if (count_ > 5) x = Apply(ops_[5], x);
        return x;
    }

    [[gnu::always_inline]] static double Apply(const ChainOp& op, double x) {
        const double c = op.c;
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

    // The chain with one more operation, over the same source while there
    // is room.
    static Dynamics<double> Extend(const Dynamics<double>& a, ChainOp op) {
        const Fn* f = a.Invoke().get();
        if (f && typeid(*f) == typeid(ChainFn)) {
            const auto& chain = static_cast<const ChainFn&>(*f);
            if (chain.count_ < MaxChain) {
                std::array<ChainOp, MaxChain> ops = chain.ops_;
                ops[chain.count_] = op;
                return Dynamics<double>(std::make_shared<const ChainFn>(chain.source_, ops, chain.count_ + 1));
            }
        }
        // The time is read from the point rather than through its computation.
        std::shared_ptr<const Fn> source = a == DynamicsModule::Time() ? nullptr : a.Invoke();
        return Dynamics<double>(std::make_shared<const ChainFn>(std::move(source), std::array<ChainOp, MaxChain>{op}, 1));
    }

private:
    const std::shared_ptr<const Fn> source_;  // null: the time of the point
    const std::array<ChainOp, MaxChain> ops_;
    const std::size_t count_;
    const bool pure_;
};

// a op b of two operands that are not constants, left one first.
template <class Op>
class BinaryFn final : public Fn {
public:
    BinaryFn(Dynamics<double> a, Dynamics<double> b, Op op)
        : a_(std::move(a)), b_(std::move(b)), op_(op), pure_(a_.Invoke()->IsPure() && b_.Invoke()->IsPure()) {}

    double Invoke(const Point& p) const override {
        const double x = a_(p);
        const double y = b_(p);
        return op_(x, y);
    }
    bool IsPure() const noexcept override { return pure_; }

private:
    const Dynamics<double> a_;
    const Dynamics<double> b_;
    const Op op_;
    const bool pure_;
};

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
    return Dynamics<double>(std::make_shared<const BinaryFn<Op>>(a, b, op));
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
