#ifndef TWINSCAN_SEMISPLAYTREE_PRIVATE_INL_H
#define TWINSCAN_SEMISPLAYTREE_PRIVATE_INL_H

// SemiSplayTree has no private operation of its own: its descent, removal and restructuring are the
// shared engine's (detail/splayingMap.h, detail/treePaths.h), and its rule is in
// detail/semiSplaying.h.

#include "SemiSplayTree.h"
#include "detail/semiSplaying.h"


#endif
