#pragma once
// The arguments and handlers of the sub-model collection's events: the
// name-list arguments with the item typed as a sub-model (Subject()).
#include <functional>

#include "controls/project/TypedNameList.h"

namespace Corvanta::Projects {

class Subdomain;

using SubdomainEventArgs = ItemEventArgs<Subdomain>;
using SubdomainRenameArgs = ItemRenameArgs<Subdomain>;
using SubdomainProbeArgs = ItemProbeArgs<Subdomain>;
using SubdomainMoveArgs = ItemMoveArgs<Subdomain>;

using SubdomainEventHandler = std::function<void(void* sender, const SubdomainEventArgs&)>;
using SubdomainRenameHandler = std::function<void(void* sender, const SubdomainRenameArgs&)>;
using SubdomainMoveHandler = std::function<void(void* sender, const SubdomainMoveArgs&)>;

}  // namespace Corvanta::Projects
