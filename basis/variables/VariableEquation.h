#pragma once
// The equation of one model variable: its text, the token list the text is
// rebuilt from, the compiled term that becomes the raw expression of the
// variable's unit, the parameters its names resolve to and the error of
// the last compilation.  The equation-bearing nodes derive their own
// equation from it and override its hooks.
//
// The language's tokens are immutable values over one shared text, so the
// equation keeps a list of its own: each entry is a language token or a
// sub-token that stands for a parameter, with its own text, term and link
// in the parameter's chain.  Entries are never inserted or erased after
// recognition, so a token index (a name's location Index(), spacers
// counted) is a list position for as long as the tokens live.  Renaming a
// parameter rewrites the texts of its chain and the paths of its terms and
// only clears the cached text: the unit keeps its expression.
//
// Syntax and name format errors never escape a compilation: they become the
// text exception, the tokens are emptied and the unit gets no expression.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/base/Event.h"
#include "basis/names/NamePath.h"
#include "basis/variables/VariableParameter.h"
#include "lang/syntax/SyntacticToken.h"
#include "lang/terms/CompTerm.h"
#include "lang/terms/SyntacticCompiler.h"

namespace Corvanta::Lang::Computations {
class CompUnit;
}

namespace Corvanta::Variables {

class Variable;
class VariableEquation;

class VariableEquationRenameArgs {
public:
    VariableEquationRenameArgs(VariableEquation& equation, Names::NamePathPtr oldName,
                               Names::NamePathPtr newName)
        : equation_(equation), oldName_(std::move(oldName)), newName_(std::move(newName)) {}
    VariableEquation& Equation() const noexcept { return equation_; }
    const Names::NamePathPtr& OldName() const noexcept { return oldName_; }
    const Names::NamePathPtr& NewName() const noexcept { return newName_; }

private:
    VariableEquation& equation_;
    Names::NamePathPtr oldName_;
    Names::NamePathPtr newName_;
};

class VariableEquation {
public:
    class SubToken;
    class SubCompiler;
    class SubTerm;
    class SubParameter;
    class SubParameterList;
    class SubState;

    struct PathHash {
        std::size_t operator()(const Names::NamePathPtr& p) const noexcept {
            return p ? p->Hash() : 0;
        }
    };
    struct PathEqual {
        bool operator()(const Names::NamePathPtr& a, const Names::NamePathPtr& b) const noexcept {
            return Names::NamePath::Equals(a.get(), b.get());
        }
    };
    // Old name paths to new ones, while a text is recognised for a rename.
    using RenamingContext =
        std::unordered_map<Names::NamePathPtr, Names::NamePathPtr, PathHash, PathEqual>;
    // One entry of the token list: where a language token lies in the
    // recognised text, or the sub-token that stands in its place.  Kept
    // small, since a rename rebuilds the texts of many equations from them.
    struct Token {
        std::shared_ptr<SubToken> sub;
        std::uint32_t begin = 0;
        std::uint32_t size = 0;
    };
    // A VariableException or the format error of a name; null when none.
    using TextException = std::shared_ptr<const Base::Exception>;
    using Event = Base::Event<VariableEquation&>;
    using RenameEvent = Base::Event<const VariableEquationRenameArgs&>;

    // Inactive, with the empty text.
    explicit VariableEquation(Variable& variable);
    virtual ~VariableEquation();
    VariableEquation(const VariableEquation&) = delete;
    VariableEquation& operator=(const VariableEquation&) = delete;

    Variable& GetVariable() const noexcept { return variable_; }
    // Made by CreateParameters at the first use (after construction, so a
    // derived equation's override makes it).
    SubParameterList& Parameters();

    // Rebuilt from the tokens when the cache was cleared.
    const std::string& Text();
    // Compiles only a text that differs (ordinally) from the current one.
    void SetText(const std::string& text);
    // Assigning, changing, recognition, recompilation, the text cached,
    // changed, assigned.
    void Compile(std::string text);
    // The same, recognised with the context; the text is rebuilt from the
    // renamed tokens afterwards, unless recognition failed, when the given
    // text stays.
    void Compile(std::string text, const RenamingContext& context);
    // The raw expression of the variable's unit anew from the raw term;
    // the parameters are rebuilt while the unit resolves it.
    void Recompile();

    const TextException& GetTextException() const noexcept { return textException_; }
    // Only a different exception: changing, stored, changed.
    void SetTextException(TextException exception);

    // Renames the tokens of the parameter named oldName to newName and
    // recompiles; into a parameter of that name, the two merge.
    void RenameParameter(const Names::NamePathPtr& oldName, const Names::NamePathPtr& newName);

    bool IsActive() const noexcept { return active_; }
    // Only on a change: ActiveChanging, the flag, the parameters,
    // OnActiveChanged.
    void Activate();
    void Deactivate();

    // Every token of the text, spacers included.
    static std::vector<Lang::Syntacsis::Tokens::SyntacticToken> GetTokens(const std::string& text);
    // Tokenises, parses and compiles the text into the tokens and the raw
    // term; true when it was recognised (a blank text is, without a term).
    bool Recognize(const std::string& text, const RenamingContext* context);

    const std::vector<Token>& Tokens() const noexcept { return tokens_; }
    std::string_view TextOf(const Token& token) const noexcept;
    const Lang::Terms::CompTermPtr& RawTerm() const noexcept { return rawTerm_; }
    // Set only while a text is recognised for a rename.
    const RenamingContext* Renaming() const noexcept { return renaming_; }

    Event& TextAssigning() noexcept { return textAssigning_; }
    Event& TextAssigned() noexcept { return textAssigned_; }
    Event& TextChanging() noexcept { return textChanging_; }
    Event& TextChanged() noexcept { return textChanged_; }
    Event& TextExceptionChanging() noexcept { return textExceptionChanging_; }
    Event& TextExceptionChanged() noexcept { return textExceptionChanged_; }
    Event& ActiveChanging() noexcept { return activeChanging_; }
    Event& ActiveChanged() noexcept { return activeChanged_; }
    RenameEvent& ParameterRenaming() noexcept { return parameterRenaming_; }
    RenameEvent& ParameterRenamed() noexcept { return parameterRenamed_; }
    Event& Recompiled() noexcept { return recompiled_; }

    // ---- hooks ----------------------------------------------------------------
    // The raw term (a node with a lookup table applies the table to it).
    virtual Lang::Terms::CompTermPtr GetRawTerm() const { return rawTerm_; }
    virtual Lang::Terms::CompTermPtr GetCompileTerm() const { return GetRawTerm(); }
    // Clears (asks to validate) the parameters when CompilesParameters.
    virtual void PreRecompile();
    virtual void PostRecompile();
    virtual bool CompilesParameters() const { return true; }
    virtual std::unique_ptr<SubParameterList> CreateParameters();
    // A parameter over the unit whose token chain starts with the link.
    virtual std::shared_ptr<SubParameter> CreateParameter(std::shared_ptr<SubToken> link,
                                                          Lang::Computations::CompUnit& unit);
    // Each raises the event of its name.
    virtual void OnTextAssigning(const std::string& text);
    virtual void OnTextAssigned();
    virtual void OnTextChanging();
    virtual void OnTextChanged(const std::string& text);
    virtual void OnTextExceptionChanging(const TextException& exception);
    virtual void OnTextExceptionChanged(const TextException& exception);
    virtual void OnActiveChanged();
    virtual void OnParameterRenaming(const Names::NamePathPtr& oldName,
                                     const Names::NamePathPtr& newName);
    virtual void OnParameterRenamed(const Names::NamePathPtr& oldName,
                                    const Names::NamePathPtr& newName);
    virtual void OnRecompiled();

private:
    friend class SubTerm;
    friend class SubToken;

    // What a sub-term reaches its equation through: it expires with the
    // equation, while the term may live on in a unit's expression.
    struct Anchor {
        VariableEquation* equation;
    };

    // The name term resolved to the parameter unit `target`: the equation's
    // parameter for it, found or made, and the sub-token at the term's
    // index.
    void Bind(const SubTerm& term, Lang::Computations::CompUnit& target);
    void Place(std::int32_t index, std::shared_ptr<SubToken> token);
    std::shared_ptr<SubParameter> SubAt(int index);
    void ClearCache() noexcept { text_.reset(); }

    Variable& variable_;
    std::unique_ptr<SubParameterList> parameters_;
    // The text last recognised, which the language tokens of the list lie
    // in; side by side with the list and the cached text, which a rename
    // rebuilds from both.
    std::string source_;
    std::optional<std::string> text_{std::string()};
    std::vector<Token> tokens_;
    TextException textException_;
    const RenamingContext* renaming_ = nullptr;
    Lang::Terms::CompTermPtr rawTerm_;
    std::unique_ptr<SubCompiler> compiler_;
    std::shared_ptr<Anchor> anchor_;
    // Advances at every recompilation: a sub-token made in the current one
    // is not made again when the language resolves its term twice.
    std::uint64_t epoch_ = 0;
    Event textAssigning_;
    Event textAssigned_;
    Event textChanging_;
    Event textChanged_;
    Event textExceptionChanging_;
    Event textExceptionChanged_;
    Event activeChanging_;
    Event activeChanged_;
    RenameEvent parameterRenaming_;
    RenameEvent parameterRenamed_;
    Event recompiled_;
    bool active_ = false;
};

// A word token of the list that refers to a parameter.  The parameter keeps
// the head of its chain; each link holds the next.
class VariableEquation::SubToken {
public:
    SubToken(std::string text, std::shared_ptr<const SubTerm> term, std::uint64_t epoch);
    // Unlinks the chain behind it one link at a time (chains may be long).
    ~SubToken();
    SubToken(const SubToken&) = delete;
    SubToken& operator=(const SubToken&) = delete;

    const std::string& Text() const noexcept { return text_; }
    Lang::Syntacsis::Tokens::SyntacticTokenCode Code() const noexcept {
        return Lang::Syntacsis::Tokens::SyntacticTokenCode::Word;
    }
    const std::shared_ptr<const SubTerm>& Term() const noexcept { return term_; }
    const std::shared_ptr<SubToken>& Next() const noexcept { return next_; }
    void SetNext(std::shared_ptr<SubToken> next) noexcept { next_ = std::move(next); }
    std::uint64_t Epoch() const noexcept { return epoch_; }

    // From this link to the end of the chain: the text, the term's path and
    // text; the equation's text is rebuilt at its next read.  Nothing when
    // this link already has the text.
    void SetName(const Names::NamePathPtr& path, const std::string& text);

private:
    std::string text_;
    std::shared_ptr<const SubTerm> term_;
    std::shared_ptr<SubToken> next_;
    std::uint64_t epoch_;
};

// Binds every user name of an equation to a sub-term, through the renaming
// context when there is one.
class VariableEquation::SubCompiler final : public Lang::Terms::SyntacticCompiler {
public:
    explicit SubCompiler(VariableEquation& equation) noexcept : equation_(equation) {}
    // A format error of the name's text goes through.
    Lang::Terms::CompTermPtr CompileName(const Lang::Syntacsis::Terms::SyntacticName& name,
                                         bool implicit) const override;

private:
    VariableEquation& equation_;
};

// The compiled form of a name: resolved, it reads the unit of its path and
// makes the equation's parameter for it.  A rename of the parameter renames
// the term in place (it stays the raw term of the unit's expression).
class VariableEquation::SubTerm final : public Lang::Terms::PrecompiledTerm {
public:
    SubTerm(Key, std::weak_ptr<Anchor> anchor, Names::NamePathPtr path, std::string text,
            std::int32_t index, bool implicit)
        : anchor_(std::move(anchor)),
          path_(std::move(path)),
          text_(std::move(text)),
          index_(index),
          implicit_(implicit) {}

    Lang::Terms::TermKind Kind() const noexcept override {
        return Lang::Terms::TermKind::EquationName;
    }
    // Null once the equation went.
    VariableEquation* Equation() const noexcept;
    const Names::NamePathPtr& Path() const noexcept { return path_; }
    const std::string& Text() const noexcept { return text_; }
    std::int32_t Index() const noexcept { return index_; }
    bool IsImplicit() const noexcept { return implicit_; }

    // A null path fails with InvalidUnitException "Found the null path".
    Lang::Terms::CompTermPtr GetResolvent(Lang::Computations::CompUnit& unit) const override;
    Lang::Terms::CompTermPtr GetInitial(Lang::Computations::CompUnit& unit) const override;
    // Binds the equation's parameter when the target is a parameter unit
    // outside an index space; the term that reads `referenced`.
    Lang::Terms::CompTermPtr GetInstance(Lang::Computations::CompUnit& target,
                                         Lang::Computations::CompUnit& referenced) const;
    std::string ToString() const override { return text_; }
    // Equal paths (both null included).
    bool Equals(const Lang::Terms::CompTerm& other) const noexcept override;
    std::size_t GetHashCode() const noexcept override { return path_ ? path_->Hash() : 0; }

private:
    friend class SubToken;
    Lang::Computations::CompUnit& Find(Lang::Computations::CompUnit& unit) const;
    void Rename(Names::NamePathPtr path, std::string text) const {
        path_ = std::move(path);
        text_ = std::move(text);
    }

    std::weak_ptr<Anchor> anchor_;
    mutable Names::NamePathPtr path_;
    mutable std::string text_;
    std::int32_t index_;
    bool implicit_;
};

class VariableEquation::SubParameter : public VariableParameter {
public:
    SubParameter(Lang::Computations::CompUnit& unit, std::shared_ptr<SubToken> head)
        : VariableParameter(unit), head_(std::move(head)) {}

    const std::shared_ptr<SubToken>& Head() const noexcept { return head_; }
    // Puts a link at the front of the chain.
    void Push(std::shared_ptr<SubToken> link);
    // Puts a chain at the end of this one.
    void Append(std::shared_ptr<SubToken> chain);
    std::int32_t ChainLength() const noexcept;

    // Renames the chain to the new path's text, then raises the event.
    void OnParameterRenamed(const Names::NamePathPtr& oldName,
                            const Names::NamePathPtr& newName) override;

private:
    std::shared_ptr<SubToken> head_;
};

// An equation's parameters.  The editors' lists re-check their parameters
// in Validate and Invalidate and bracket a merge with the resolving
// notifications; the base does nothing there.
class VariableEquation::SubParameterList : public VariableParameterList {
public:
    explicit SubParameterList(VariableEquation& equation) noexcept : equation_(equation) {}
    VariableEquation& Equation() const noexcept { return equation_; }

    virtual void Validate() {}
    virtual void Invalidate() {}

protected:
    virtual void OnResolving() {}
    virtual void OnResolved() {}
    // The list's event, then Invalidate.
    void OnParameterRenamed(Parameters::IParameter* parameter, const Names::NamePathPtr& oldName,
                            const Names::NamePathPtr& newName, int oldIndex,
                            int newIndex) override;
    // Two parameters carry one name now: the renamed one's chain joins the
    // other's and its entry goes; an implicit one recompiles the equation.
    void OnParameterConflicted(Parameters::IParameter* parameter,
                               Parameters::IParameter* conflicting, int index,
                               int conflictingIndex) override;

private:
    VariableEquation& equation_;
};

// The text and the active flag, for undo.
class VariableEquation::SubState {
public:
    explicit SubState(VariableEquation& equation);
    const std::string& Text() const noexcept { return text_; }
    bool IsActive() const noexcept { return active_; }
    // The flag first; then a recompilation of the same text, or a
    // compilation of the saved one.
    void Restore(VariableEquation& equation) const;

private:
    std::string text_;
    bool active_;
};

}  // namespace Corvanta::Variables
