/*
 * Turns the text of an equation into a term and keeps its parameters tied to the places where they
 * occur in that text. Recognize parses the text into tokens and a raw term; Recompile hands the
 * term to the variable's unit, whose resolution calls back through SubTerm into Bind, which files
 * a token under the parameter it names. The tokens of one parameter form a chain, so a rename
 * rewrites both the text and the terms. Text() is joined from the tokens and cached, and whatever
 * changes a token's text must drop that cache.
 */
#include "basis/variables/VariableEquation.h"

#include <utility>

#include "basis/variables/Variable.h"
#include "basis/variables/VariableException.h"
#include "lang/computations/CompSystem.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/CompSpace.h"
#include "lang/exprs/CompExprs.h"
#include "lang/syntax/SyntacticException.h"
#include "lang/syntax/SyntacticParser.h"
#include "lang/syntax/SyntacticTokenEnumerator.h"
#include "lang/terms/CoreTerms.h"

namespace Corvanta::Variables {

namespace LC = Lang::Computations;
namespace LT = Lang::Terms;
namespace Syn = Lang::Syntacsis;
using Syn::Tokens::SyntacticToken;

namespace {

// One parser, built at the first call, serves all equations.
const Syn::SyntacticParser& Parser() {
    static const Syn::SyntacticParser parser;
    return parser;
}

// Renaming context and cached text are restored however recognition ends.
class RenamingScope {
public:
    RenamingScope(const VariableEquation::RenamingContext*& slot,
                  const VariableEquation::RenamingContext* context) noexcept
        : slot_(slot) {
        slot_ = context;
    }
    RenamingScope(const RenamingScope&) = delete;
    RenamingScope& operator=(const RenamingScope&) = delete;
    // The slot goes back to null, not to an earlier context, so these scopes must not be nested on
    // one slot.
    ~RenamingScope() { slot_ = nullptr; }

private:
    const VariableEquation::RenamingContext*& slot_;
};

}  // namespace

// ---- the equation ---------------------------------------------------------------------

VariableEquation::VariableEquation(Variable& variable)
    : variable_(variable),
      compiler_(std::make_unique<SubCompiler>(*this)),
      anchor_(std::make_shared<Anchor>(Anchor{this})) {
    tokens_.reserve(1);
}

VariableEquation::~VariableEquation() {
    // Terms hold the anchor weakly and may outlive the equation. Nulling the back pointer makes
    // SubTerm::Equation() return null from here on, even for a caller that has the anchor locked.
    anchor_->equation = nullptr;
}

VariableEquation::SubParameterList& VariableEquation::Parameters() {
    if (!parameters_) parameters_ = CreateParameters();
    return *parameters_;
}

// A token bound to a parameter answers with its SubToken's text, which renames change; others are
// cut from source_. The view goes stale as soon as the token is renamed or source_ is replaced.
std::string_view VariableEquation::TextOf(const Token& token) const noexcept {
    if (token.sub) return token.sub->Text();
    return std::string_view(source_).substr(token.begin, token.size);
}

const std::string& VariableEquation::Text() {
    if (!text_) {
        std::string text;
        for (const Token& token : tokens_) text += TextOf(token);
        text_ = std::move(text);
    }
    return *text_;
}

// The comparison is with the text as it reads now, renames included. Setting the same text again
// does nothing, even when that text failed to parse before.
void VariableEquation::SetText(const std::string& text) {
    if (text != Text()) Compile(text);
}

void VariableEquation::Compile(std::string text) {
    OnTextAssigning(text);
    OnTextChanging();
    Recognize(text, nullptr);
    Recompile();
    // Keeps the text exactly as given. After a failure the token list is empty, so a text joined
    // from it would be lost to the user.
    text_ = text;
    OnTextChanged(text);
    OnTextAssigned();
}

// With a context, the names it maps are replaced while the terms are made. For a context that maps
// a to b, the text "a+1" yields a term for b; once Bind has placed that token, the text joined
// from the tokens reads "b+1". Hence the cache is cleared after success instead of being filled
// with the argument.
void VariableEquation::Compile(std::string text, const RenamingContext& context) {
    OnTextAssigning(text);
    OnTextChanging();
    const bool recognized = Recognize(text, &context);
    Recompile();
    // A text that failed stays as the user wrote it: the tokens are gone.
    if (recognized)
        ClearCache();
    else
        text_ = text;
    OnTextChanged(Text());
    OnTextAssigned();
}

std::vector<SyntacticToken> VariableEquation::GetTokens(const std::string& text) {
    return Syn::Tokens::SyntacticTokenEnumerator::ReadAll(std::make_shared<const std::string>(text));
}

// Parses and compiles before touching any member, so an exception never leaves a half-filled token
// list. Returns false after a syntax or format error, which is kept as the text exception; other
// exceptions pass through.
bool VariableEquation::Recognize(const std::string& text, const RenamingContext* context) {
    RenamingScope scope(renaming_, context);
    auto shared = std::make_shared<const std::string>(text);
    std::vector<SyntacticToken> tokens = Syn::Tokens::SyntacticTokenEnumerator::ReadAll(shared);
    TextException failure;
    try {
        Syn::Terms::SyntacticTermPtr tree = Parser().ParseExpression(shared, tokens);
        LT::CompTermPtr term = tree ? compiler_->CompileExpr(*tree) : nullptr;
        source_ = text;
        tokens_.clear();
        tokens_.reserve(tokens.size());
        for (const auto& token : tokens) {
            const std::string_view piece = token.Text();
            // Each piece is a view into the shared text, so the pointer difference is its offset
            // there, and source_ is an equal copy. In "a+bc" the piece "bc" gets begin 2 and size
            // 2. An empty piece may have no usable pointer and gets offset 0.
            const auto begin = piece.empty() ? 0 : piece.data() - shared->data();
            tokens_.push_back(Token{nullptr, static_cast<std::uint32_t>(begin),
                                    static_cast<std::uint32_t>(piece.size())});
        }
        rawTerm_ = std::move(term);
    } catch (const Syn::SyntacticException& e) {
        failure = std::make_shared<const VariableException>(e);
    } catch (const Base::FormatException& e) {
        failure = std::make_shared<const Base::FormatException>(e);
    }
    if (failure) {
        // The old tokens, source and term are dropped before the exception is announced, so
        // handlers see an equation without content rather than the previous one.
        tokens_.clear();
        source_.clear();
        rawTerm_ = nullptr;
        SetTextException(std::move(failure));
        return false;
    }
    if (textException_) SetTextException(nullptr);
    return true;
}

void VariableEquation::Recompile() {
    // The new epoch must come before any binding: it lets Bind tell a token placed in this run
    // from one left by an earlier run.
    ++epoch_;
    PreRecompile();
    LT::CompTermPtr term;
    // A computation error while the term is made leaves the unit without an
    // expression; the language's three kinds share no base of their own.
    try {
        term = GetCompileTerm();
    } catch (const LC::InvalidUnitException&) {
    } catch (const Lang::Exprs::InvalidTermException&) {
    } catch (const Lang::Exprs::InvalidExprException&) {
    }
    // A null term is passed on as a null expression, which clears whatever the unit computed from
    // the previous text.
    if (term) term = term->ToResultTerm();
    if (LC::CompUnit* unit = variable_.Unit())
        // The resolution calls back into Bind: nothing here holds a position
        // in the token or parameter lists across it.
        unit->SetRawExpr(term ? Lang::Exprs::CompExpr::New<Lang::Exprs::TermExpr>(nullptr, term)
                              : nullptr);
    PostRecompile();
    OnRecompiled();
}

void VariableEquation::SetTextException(TextException exception) {
    // Compares the pointers, not the messages. Recognize makes a new object for each failure, so
    // two failures in a row both raise the events.
    if (exception == textException_) return;
    OnTextExceptionChanging(exception);
    textException_ = exception;
    OnTextExceptionChanged(exception);
}

std::shared_ptr<VariableEquation::SubParameter> VariableEquation::SubAt(int index) {
    return std::dynamic_pointer_cast<SubParameter>(Parameters().At(index));
}

// Has four outcomes. If the old name is absent, the list is only validated, and that only when the
// new name is present. If the new name is free, the tokens are renamed in place. If both name
// different parameters, the old one's tokens join the other's chain. If both names find the same
// entry, nothing happens.
void VariableEquation::RenameParameter(const Names::NamePathPtr& oldName,
                                       const Names::NamePathPtr& newName) {
    SubParameterList& list = Parameters();
    const int a = list.IndexOf(oldName);
    if (a < 0) {
        if (list.IndexOf(newName) >= 0) list.Validate();
        return;
    }
    const int b = list.IndexOf(newName);
    const std::string text = Names::NamePath::ToString(newName.get());
    if (b < 0) {
        OnParameterRenaming(oldName, newName);
        // SetName raises the text events itself and also renames the terms, so the Recompile that
        // follows resolves the new name without parsing the text again.
        if (auto p = SubAt(a); p && p->Head()) p->Head()->SetName(newName, text);
        Recompile();
        OnParameterRenamed(oldName, newName);
    } else if (a != b) {
        OnTextAssigning(Text());
        auto from = SubAt(a);
        auto into = SubAt(b);
        if (from && into && from->Head()) {
            std::shared_ptr<SubToken> chain = from->Head();
            chain->SetName(newName, text);
            into->Append(std::move(chain));
        }
        // The terms of both chains now carry the same name, so this run files them under a single
        // parameter.
        Recompile();
        OnTextAssigned();
    }
}

// The changing event fires while IsActive() still gives the old value. The flag is set before the
// parameters are activated, and listeners hear of the change only after the parameters have
// followed. Deactivate keeps the same order.
void VariableEquation::Activate() {
    if (active_) return;
    activeChanging_.Raise(*this);
    active_ = true;
    Parameters().Activate();
    OnActiveChanged();
}

void VariableEquation::Deactivate() {
    if (!active_) return;
    activeChanging_.Raise(*this);
    active_ = false;
    Parameters().Deactivate();
    OnActiveChanged();
}

// From here on the token's text comes from the SubToken instead of the source. An index outside
// the list is ignored, as for a term whose tokens have been cleared.
void VariableEquation::Place(std::int32_t index, std::shared_ptr<SubToken> token) {
    if (index < 0 || static_cast<std::size_t>(index) >= tokens_.size()) return;
    tokens_[static_cast<std::size_t>(index)].sub = std::move(token);
}

// Called while the unit resolves its expression, once for each resolved name that denotes a
// parameter. In "x+y*x" the first x creates a parameter and the second is pushed onto its chain,
// which gives x two tokens and y one.
void VariableEquation::Bind(const SubTerm& term, LC::CompUnit& target) {
    SubParameterList& list = Parameters();
    const Names::NamePathPtr name = VariableParameter::NameOf(target);
    const int at = list.IndexOf(name);
    auto self = std::static_pointer_cast<const SubTerm>(term.Self());
    if (at < 0) {
        auto token = std::make_shared<SubToken>(target.Name(), std::move(self), epoch_);
        std::shared_ptr<SubParameter> parameter = CreateParameter(token, target);
        if (parameter->ParameterState() != Variables::ParameterState::Standard)
            Base::ThrowAssertion("parameter.ParameterState == ParameterState.Standard");
        if (term.IsImplicit()) parameter->SetImplicit(true);
        Place(term.Index(), std::move(token));
        // A negative result of IndexOf is the complement of the place where the name belongs: -3
        // stands for position 2. Inserting there keeps the order that the search relies on.
        list.Insert(~at, std::move(parameter));
        return;
    }
    std::shared_ptr<SubParameter> parameter = SubAt(at);
    if (!parameter) return;
    if (term.IsImplicit()) parameter->SetImplicit(true);
    // The language may resolve one term twice (a value and its initial
    // form): the token that this recompilation placed for it stays.
    const auto index = static_cast<std::size_t>(term.Index());
    if (index < tokens_.size())
        if (const auto& placed = tokens_[index].sub)
            if (placed->Term().get() == &term && placed->Epoch() == epoch_) return;
    // Reuses the spelling already on the chain, so all occurrences of one parameter read alike.
    const std::string text = parameter->Head() ? parameter->Head()->Text() : target.Name();
    auto token = std::make_shared<SubToken>(text, std::move(self), epoch_);
    parameter->Push(token);
    Place(term.Index(), std::move(token));
}

void VariableEquation::PreRecompile() {
    if (CompilesParameters()) Parameters().Clear();
}

void VariableEquation::PostRecompile() {
    if (CompilesParameters()) Parameters().Validate();
}

std::unique_ptr<VariableEquation::SubParameterList> VariableEquation::CreateParameters() {
    return std::make_unique<SubParameterList>(*this);
}

std::shared_ptr<VariableEquation::SubParameter> VariableEquation::CreateParameter(
    std::shared_ptr<SubToken> link, LC::CompUnit& unit) {
    return std::make_shared<SubParameter>(unit, std::move(link));
}

void VariableEquation::OnTextAssigning(const std::string&) {
    textAssigning_.Raise(*this);
}
void VariableEquation::OnTextAssigned() {
    textAssigned_.Raise(*this);
}
void VariableEquation::OnTextChanging() {
    textChanging_.Raise(*this);
}
void VariableEquation::OnTextChanged(const std::string&) {
    textChanged_.Raise(*this);
}
void VariableEquation::OnTextExceptionChanging(const TextException&) {
    textExceptionChanging_.Raise(*this);
}
void VariableEquation::OnTextExceptionChanged(const TextException&) {
    textExceptionChanged_.Raise(*this);
}
void VariableEquation::OnActiveChanged() {
    activeChanged_.Raise(*this);
}
void VariableEquation::OnParameterRenaming(const Names::NamePathPtr& oldName,
                                           const Names::NamePathPtr& newName) {
    // The arguments are built only when someone listens.
    if (!parameterRenaming_.IsEmpty())
        parameterRenaming_.Raise(VariableEquationRenameArgs(*this, oldName, newName));
}
void VariableEquation::OnParameterRenamed(const Names::NamePathPtr& oldName,
                                          const Names::NamePathPtr& newName) {
    if (!parameterRenamed_.IsEmpty())
        parameterRenamed_.Raise(VariableEquationRenameArgs(*this, oldName, newName));
}
void VariableEquation::OnRecompiled() {
    recompiled_.Raise(*this);
}

// ---- tokens -----------------------------------------------------------------------------

VariableEquation::SubToken::SubToken(std::string text, std::shared_ptr<const SubTerm> term,
                                     std::uint64_t epoch)
    : text_(std::move(text)), term_(std::move(term)), epoch_(epoch) {}

// Unlinks the chain in a loop, since letting each token destroy its successor would recurse once
// per occurrence and could exhaust the stack on a long text. The loop stops at a token that
// somebody else still holds, because the rest of the chain belongs to that holder too.
VariableEquation::SubToken::~SubToken() {
    std::shared_ptr<SubToken> next = std::move(next_);
    while (next && next.use_count() == 1) next = std::move(next->next_);
}

// Renames this token and all those after it, so it has to be called on the head to cover the whole
// parameter. If this token already has the text, the rest is taken to match and no event is
// raised.
void VariableEquation::SubToken::SetName(const Names::NamePathPtr& path, const std::string& text) {
    if (text_ == text) return;
    VariableEquation* equation = term_ ? term_->Equation() : nullptr;
    if (equation) equation->OnTextChanging();
    for (SubToken* link = this; link; link = link->next_.get()) {
        link->text_ = text;
        if (link->term_) link->term_->Rename(path, text);
    }
    if (equation) {
        // The cached text still has the old name; without this, the Text() call below would hand
        // it to the listeners.
        equation->ClearCache();
        equation->OnTextChanged(equation->Text());
    }
}

// ---- the compiler and the name term --------------------------------------------------------

LT::CompTermPtr VariableEquation::SubCompiler::CompileName(
    const Syn::Terms::SyntacticName& name, bool implicit) const {
    std::string text = name.Text();
    Names::NamePathPtr path = Names::NamePath::FromString(text);
    if (const RenamingContext* context = equation_.Renaming()) {
        auto it = context->find(path);
        if (it != context->end()) {
            path = it->second;
            text = Names::NamePath::ToString(path.get());
        }
    }
    // The location's index is the position in the equation's token list at which Bind later places
    // the token.
    return LT::CompTerm::New<SubTerm>(std::weak_ptr<Anchor>(equation_.anchor_), std::move(path),
                                      std::move(text), name.Location().Index(), implicit);
}

VariableEquation* VariableEquation::SubTerm::Equation() const noexcept {
    auto anchor = anchor_.lock();
    return anchor ? anchor->equation : nullptr;
}

// Resolves the name in the space of the unit being computed, not in the space where the equation
// was compiled. A null path is reported as an invalid unit.
LC::CompUnit& VariableEquation::SubTerm::Find(LC::CompUnit& unit) const {
    if (!path_) throw LC::InvalidUnitException(unit.ToString(), "Found the null path");
    LC::CompUnit* found = unit.Space()->Units().Resolve(*path_);
    CORVANTA_ASSERT(found != nullptr);
    return *found;
}

LT::CompTermPtr VariableEquation::SubTerm::GetResolvent(LC::CompUnit& unit) const {
    LC::CompUnit& found = Find(unit);
    unit.Inputs().Add(found);
    return GetInstance(found, found);
}

// The input link goes to the initial twin, while the binding uses the unit itself. A name and its
// initial form therefore share one parameter instead of making two.
LT::CompTermPtr VariableEquation::SubTerm::GetInitial(LC::CompUnit& unit) const {
    LC::CompUnit& found = Find(unit);
    LC::CompUnit* twin = found.Initial();
    unit.Inputs().Add(*twin);
    return GetInstance(found, *twin);
}

LT::CompTermPtr VariableEquation::SubTerm::GetInstance(LC::CompUnit& target,
                                                       LC::CompUnit& referenced) const {
    // Only units tagged as parameters become parameters of the equation, and references into an
    // index space do not count. Once the equation is gone, the term still resolves but binds
    // nothing.
    if (target.GetTag(&VariableTag::ParameterName()) && !referenced.Space()->IsIndexSpace())
        if (VariableEquation* equation = Equation()) equation->Bind(*this, target);
    return LT::VariableTerm::GetInstance(target, referenced);
}

// The kind check makes the cast valid. Position and spelling are ignored, so two occurrences of x
// are equal; Bind therefore compares addresses to tell them apart.
bool VariableEquation::SubTerm::Equals(const LT::CompTerm& other) const noexcept {
    if (other.Kind() != LT::TermKind::EquationName) return false;
    return Names::NamePath::Equals(path_.get(), static_cast<const SubTerm&>(other).path_.get());
}

// ---- parameters -------------------------------------------------------------------------------

void VariableEquation::SubParameter::Push(std::shared_ptr<SubToken> link) {
    // The newest token becomes the head, and the old chain hangs behind it.
    link->SetNext(std::move(head_));
    head_ = std::move(link);
}

void VariableEquation::SubParameter::Append(std::shared_ptr<SubToken> chain) {
    if (!head_) {
        head_ = std::move(chain);
        return;
    }
    SubToken* last = head_.get();
    while (last->Next()) last = last->Next().get();
    // The chain is attached whole and must not already contain a token of this one, or the walks
    // along it would never end.
    last->SetNext(std::move(chain));
}

std::int32_t VariableEquation::SubParameter::ChainLength() const noexcept {
    std::int32_t n = 0;
    for (const SubToken* link = head_.get(); link; link = link->Next().get()) ++n;
    return n;
}

void VariableEquation::SubParameter::OnParameterRenamed(const Names::NamePathPtr& oldName,
                                                        const Names::NamePathPtr& newName) {
    // A unit left without a name keeps the tokens' text.
    if (head_ && newName) head_->SetName(newName, newName->ToString());
    VariableParameter::OnParameterRenamed(oldName, newName);
}

void VariableEquation::SubParameterList::OnParameterRenamed(Parameters::IParameter* parameter,
                                                            const Names::NamePathPtr& oldName,
                                                            const Names::NamePathPtr& newName,
                                                            int oldIndex, int newIndex) {
    VariableParameterList::OnParameterRenamed(parameter, oldName, newName, oldIndex, newIndex);
    Invalidate();
}

// Runs when a renamed parameter meets one that already has the name. The two are merged: the
// existing parameter takes over the tokens, and the other entry is removed between OnResolving and
// OnResolved.
void VariableEquation::SubParameterList::OnParameterConflicted(Parameters::IParameter* parameter,
                                                               Parameters::IParameter* conflicting,
                                                               int index, int) {
    auto* renamed = dynamic_cast<SubParameter*>(parameter);
    auto* existing = dynamic_cast<SubParameter*>(conflicting);
    if (!renamed || !existing) return;
    OnResolving();
    // Read before the removal. If either side was implicit, the equation is recompiled so that its
    // terms are bound afresh; otherwise invalidating the list is enough.
    const bool implicit = renamed->IsImplicit() || existing->IsImplicit();
    if (renamed->Head()) existing->Append(renamed->Head());
    RemoveAt(index);
    OnResolved();
    if (implicit)
        equation_.Recompile();
    else
        Invalidate();
}

// ---- saved states ---------------------------------------------------------------------------------

VariableEquation::SubState::SubState(VariableEquation& equation)
    : text_(equation.Text()), active_(equation.IsActive()) {}

// Activity is restored first, so the compilation below already runs in the saved state. An
// unchanged text is still recompiled, which resolves its names again in case the units behind them
// have changed.
void VariableEquation::SubState::Restore(VariableEquation& equation) const {
    if (active_ != equation.IsActive()) {
        if (active_)
            equation.Activate();
        else
            equation.Deactivate();
    }
    if (text_ == equation.Text())
        equation.Recompile();
    else
        equation.Compile(text_);
}

}  // namespace Corvanta::Variables
