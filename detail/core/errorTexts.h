#ifndef TWINSCAN_ERRORTEXTS_H
#define TWINSCAN_ERRORTEXTS_H

// The texts of every error the maps throw, in one place. They are fixed, character for character,
// and callers and tests compare them as they stand: the missing blank in "insertInSubtreecalled",
// the single colon in "SplayTree:find" and "SPLAVL:update", and an AVL lookup that names
// "LinkedBS" are deliberate. Do not correct them.

namespace twinscan::detail::errorText {

// What a map says when a value or key type lacks what an operation needs of it.
inline constexpr char cannotTraverse[] =
    "twinscan: a traversal needs keys and values that can be default-constructed and copied";
inline constexpr char cannotCopyValue[] =
    "twinscan: find returns a copy, which this value type cannot make; use tryFind";

inline constexpr char avlGetMax[] = "AVLTree::getMax called on an empty tree.";
inline constexpr char avlGetMin[] = "AVLTree::getMin called on an empty tree.";
inline constexpr char avlInsert[] = "AVLTree::insertInSubtreecalled on key already in tree.";
inline constexpr char avlUpdate[] = "Key not found in AVLTree::updateInSubtree.";
inline constexpr char avlFind[] = "LinkedBS::findInSubtree called on an empty tree";
inline constexpr char avlRemove[] = "AVLTree::remove called on key not in tree.";

inline constexpr char splayGetMax[] = "SplayTree::getMax called on an empty tree.";
inline constexpr char splayGetMin[] = "SplayTree::getMin called on an empty tree.";
inline constexpr char splayInsert[] = "SplayTree::insertInSubtreecalled on key already in tree.";
inline constexpr char splayFind[] = "SplayTree:find called on nonexistent node";
inline constexpr char splayUpdate[] = "SplayTree:update called on nonexistent node";
inline constexpr char splayRemove[] = "SplayTree::remove called on key not in tree.";
inline constexpr char splayRootKey[] = "SplayTree::getRootKey called on an empty tree.";
// (The splay step's consistency checks, "1 Splay function failure in SplayTree::splay." and
// "Splay function failure in SplayTree::splay.", are assertions: only a broken invariant reaches
// them, so no call throws them.)

inline constexpr char splavlGetMax[] = "SPLAVL::getMax called on an empty tree.";
inline constexpr char splavlGetMin[] = "SPLAVL::getMin called on an empty tree.";
inline constexpr char splavlInsert[] = "SPLAVL::insertInSubtreecalled on key already in tree.";
inline constexpr char splavlFind[] = "SPLAVL:find called on nonexistent node";
inline constexpr char splavlUpdate[] = "SPLAVL:update called on nonexistent node";
inline constexpr char splavlRemove[] = "SPLAVL::remove called on key not in tree.";
inline constexpr char splavlRootKey[] = "SPLAVL::getRootKey called on an empty tree.";
inline constexpr char splavlMaxCount[] = "maxCount needs to be larger than 0";
// (Its splay step's check, "Splay function failure in SPLAVL::splay.", is an assertion in the
// fused move-to-root.)

// The splaying maps' texts, each map's own, all in one pattern: the map, the operation, and why.
// `MapTexts` gathers one map's texts, for the engine that the maps share (splayingMap.h).
struct MapTexts {
    const char* insert;
    const char* update;
    const char* find;
    const char* remove;
    const char* getMax;
    const char* getMin;
    const char* rootKey;
};

// The texts of one splaying map, `Map` being its class name: "Map::insert called on key already in
// tree." and so on, each the class name followed by the operation's fixed tail (literals joined at
// compile time), as `prefix`Insert ... `prefix`RootKey, and all of them as `prefix`Texts.
#define TWINSCAN_SPLAYING_MAP_TEXTS(prefix, Map)                                               \
    inline constexpr char prefix##Insert[] = #Map "::insert called on key already in tree.";   \
    inline constexpr char prefix##Update[] = #Map "::update called on key not in tree.";       \
    inline constexpr char prefix##Find[] = #Map "::find called on key not in tree.";           \
    inline constexpr char prefix##Remove[] = #Map "::remove called on key not in tree.";       \
    inline constexpr char prefix##GetMax[] = #Map "::getMax called on an empty tree.";         \
    inline constexpr char prefix##GetMin[] = #Map "::getMin called on an empty tree.";         \
    inline constexpr char prefix##RootKey[] = #Map "::getRootKey called on an empty tree.";    \
    inline constexpr MapTexts prefix##Texts = {prefix##Insert, prefix##Update, prefix##Find,   \
                                               prefix##Remove, prefix##GetMax, prefix##GetMin, \
                                               prefix##RootKey};

TWINSCAN_SPLAYING_MAP_TEXTS(bottomUpSplay, BottomUpSplayTree)
TWINSCAN_SPLAYING_MAP_TEXTS(topDownSplay, TopDownSplayTree)
TWINSCAN_SPLAYING_MAP_TEXTS(semiSplay, SemiSplayTree)
TWINSCAN_SPLAYING_MAP_TEXTS(intermittentSplay, IntermittentSplayTree)
TWINSCAN_SPLAYING_MAP_TEXTS(conditionalSplay, ConditionalSplayTree)
TWINSCAN_SPLAYING_MAP_TEXTS(randomizedSplay, RandomizedSplayTree)

// The parameters that the partly splaying maps check.
inline constexpr char intermittentSplayInterval[] =
    "IntermittentSplayTree needs an interval of 1 or more accesses.";
inline constexpr char conditionalSplayDepth[] =
    "ConditionalSplayTree needs a depth bound of 0 or more.";
inline constexpr char randomizedSplayChance[] =
    "RandomizedSplayTree needs a probability from 0 to 1.";

}  // namespace twinscan::detail::errorText

#endif
