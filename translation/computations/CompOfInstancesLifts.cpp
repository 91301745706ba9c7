// The erased lifts and folds of the transact kinds for the common types.
#include "translation/computations/CompOf.h"

namespace Corvanta::Lang::Translations::TranslationCompModule::Detail {

#define CORVANTA_INSTANTIATE_LIFT2(A, B, C) \
    template Item Lift2TransactKinds<A, B, C>(CompKind, const std::function<C(A, B)>&, const Item&, const Item&);
#define CORVANTA_INSTANTIATE_FOLD(S, A) \
    template TranslationValue FoldTransactKinds<S, A>(CompKind, std::function<S(S, A)>, S, const TranslationValue&);
CORVANTA_COMP_LIFT2_TYPES(CORVANTA_INSTANTIATE_LIFT2)
CORVANTA_COMP_FOLD_TYPES(CORVANTA_INSTANTIATE_FOLD)
#undef CORVANTA_INSTANTIATE_LIFT2
#undef CORVANTA_INSTANTIATE_FOLD

}  // namespace Corvanta::Lang::Translations::TranslationCompModule::Detail
