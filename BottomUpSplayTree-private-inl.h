#ifndef TWINSCAN_BOTTOMUPSPLAYTREE_PRIVATE_INL_H
#define TWINSCAN_BOTTOMUPSPLAYTREE_PRIVATE_INL_H

// BottomUpSplayTree has no private operation of its own: its descent, removal and restructuring are
// the shared engine's (detail/splayingMap.h, detail/treePaths.h), and its rule is in
// detail/splaying.h.

#include "BottomUpSplayTree.h"
#include "detail/splaying.h"


#endif
