#ifndef TWINSCAN_INTERMITTENTSPLAYTREE_PRIVATE_INL_H
#define TWINSCAN_INTERMITTENTSPLAYTREE_PRIVATE_INL_H

// IntermittentSplayTree has no private operation of its own: its descent, removal and restructuring
// are the shared engine's (detail/splayingMap.h, detail/treePaths.h), and its rule is in
// detail/partialSplaying.h.

#include "IntermittentSplayTree.h"
#include "detail/partialSplaying.h"


#endif
