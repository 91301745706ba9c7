// The erased maps of the transact kinds for the common type pairs.
#include "translation/computations/CompOf.h"

namespace Corvanta::Lang::Translations::TranslationCompModule::Detail {

#define CORVANTA_INSTANTIATE_MAP(A, B) \
    template Item MapTransactKinds<A, B>(CompKind, const std::function<B(A)>&, const Item&);
CORVANTA_COMP_MAP_TYPES(CORVANTA_INSTANTIATE_MAP)
#undef CORVANTA_INSTANTIATE_MAP

}  // namespace Corvanta::Lang::Translations::TranslationCompModule::Detail
