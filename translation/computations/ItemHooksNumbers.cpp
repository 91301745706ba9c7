// The hooks of the plain value types.
#include "translation/computations/ItemHooksImpl.h"

namespace Corvanta::Lang::Translations {

template struct ItemHooks<Unit>;
template struct ItemHooks<bool>;
template struct ItemHooks<std::string>;
template struct ItemHooks<std::int32_t>;
template struct ItemHooks<double>;

}  // namespace Corvanta::Lang::Translations
