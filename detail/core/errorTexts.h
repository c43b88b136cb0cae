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

inline constexpr char bottomUpSplayInsert[] =
    "BottomUpSplayTree::insert called on key already in tree.";
inline constexpr char bottomUpSplayUpdate[] =
    "BottomUpSplayTree::update called on key not in tree.";
inline constexpr char bottomUpSplayFind[] = "BottomUpSplayTree::find called on key not in tree.";
inline constexpr char bottomUpSplayRemove[] =
    "BottomUpSplayTree::remove called on key not in tree.";
inline constexpr char bottomUpSplayGetMax[] = "BottomUpSplayTree::getMax called on an empty tree.";
inline constexpr char bottomUpSplayGetMin[] = "BottomUpSplayTree::getMin called on an empty tree.";
inline constexpr char bottomUpSplayRootKey[] =
    "BottomUpSplayTree::getRootKey called on an empty tree.";
inline constexpr MapTexts bottomUpSplayTexts = {
    bottomUpSplayInsert, bottomUpSplayUpdate, bottomUpSplayFind,   bottomUpSplayRemove,
    bottomUpSplayGetMax, bottomUpSplayGetMin, bottomUpSplayRootKey};

inline constexpr char topDownSplayInsert[] =
    "TopDownSplayTree::insert called on key already in tree.";
inline constexpr char topDownSplayUpdate[] = "TopDownSplayTree::update called on key not in tree.";
inline constexpr char topDownSplayFind[] = "TopDownSplayTree::find called on key not in tree.";
inline constexpr char topDownSplayRemove[] = "TopDownSplayTree::remove called on key not in tree.";
inline constexpr char topDownSplayGetMax[] = "TopDownSplayTree::getMax called on an empty tree.";
inline constexpr char topDownSplayGetMin[] = "TopDownSplayTree::getMin called on an empty tree.";
inline constexpr char topDownSplayRootKey[] =
    "TopDownSplayTree::getRootKey called on an empty tree.";
inline constexpr MapTexts topDownSplayTexts = {
    topDownSplayInsert, topDownSplayUpdate, topDownSplayFind,   topDownSplayRemove,
    topDownSplayGetMax, topDownSplayGetMin, topDownSplayRootKey};

inline constexpr char semiSplayInsert[] = "SemiSplayTree::insert called on key already in tree.";
inline constexpr char semiSplayUpdate[] = "SemiSplayTree::update called on key not in tree.";
inline constexpr char semiSplayFind[] = "SemiSplayTree::find called on key not in tree.";
inline constexpr char semiSplayRemove[] = "SemiSplayTree::remove called on key not in tree.";
inline constexpr char semiSplayGetMax[] = "SemiSplayTree::getMax called on an empty tree.";
inline constexpr char semiSplayGetMin[] = "SemiSplayTree::getMin called on an empty tree.";
inline constexpr char semiSplayRootKey[] = "SemiSplayTree::getRootKey called on an empty tree.";
inline constexpr MapTexts semiSplayTexts = {semiSplayInsert, semiSplayUpdate, semiSplayFind,
                                            semiSplayRemove, semiSplayGetMax, semiSplayGetMin,
                                            semiSplayRootKey};

inline constexpr char intermittentSplayInsert[] =
    "IntermittentSplayTree::insert called on key already in tree.";
inline constexpr char intermittentSplayUpdate[] =
    "IntermittentSplayTree::update called on key not in tree.";
inline constexpr char intermittentSplayFind[] =
    "IntermittentSplayTree::find called on key not in tree.";
inline constexpr char intermittentSplayRemove[] =
    "IntermittentSplayTree::remove called on key not in tree.";
inline constexpr char intermittentSplayGetMax[] =
    "IntermittentSplayTree::getMax called on an empty tree.";
inline constexpr char intermittentSplayGetMin[] =
    "IntermittentSplayTree::getMin called on an empty tree.";
inline constexpr char intermittentSplayRootKey[] =
    "IntermittentSplayTree::getRootKey called on an empty tree.";
inline constexpr MapTexts intermittentSplayTexts = {
    intermittentSplayInsert, intermittentSplayUpdate, intermittentSplayFind,
    intermittentSplayRemove, intermittentSplayGetMax, intermittentSplayGetMin,
    intermittentSplayRootKey};

inline constexpr char conditionalSplayInsert[] =
    "ConditionalSplayTree::insert called on key already in tree.";
inline constexpr char conditionalSplayUpdate[] =
    "ConditionalSplayTree::update called on key not in tree.";
inline constexpr char conditionalSplayFind[] =
    "ConditionalSplayTree::find called on key not in tree.";
inline constexpr char conditionalSplayRemove[] =
    "ConditionalSplayTree::remove called on key not in tree.";
inline constexpr char conditionalSplayGetMax[] =
    "ConditionalSplayTree::getMax called on an empty tree.";
inline constexpr char conditionalSplayGetMin[] =
    "ConditionalSplayTree::getMin called on an empty tree.";
inline constexpr char conditionalSplayRootKey[] =
    "ConditionalSplayTree::getRootKey called on an empty tree.";
inline constexpr MapTexts conditionalSplayTexts = {
    conditionalSplayInsert, conditionalSplayUpdate, conditionalSplayFind,   conditionalSplayRemove,
    conditionalSplayGetMax, conditionalSplayGetMin, conditionalSplayRootKey};

inline constexpr char randomizedSplayInsert[] =
    "RandomizedSplayTree::insert called on key already in tree.";
inline constexpr char randomizedSplayUpdate[] =
    "RandomizedSplayTree::update called on key not in tree.";
inline constexpr char randomizedSplayFind[] =
    "RandomizedSplayTree::find called on key not in tree.";
inline constexpr char randomizedSplayRemove[] =
    "RandomizedSplayTree::remove called on key not in tree.";
inline constexpr char randomizedSplayGetMax[] =
    "RandomizedSplayTree::getMax called on an empty tree.";
inline constexpr char randomizedSplayGetMin[] =
    "RandomizedSplayTree::getMin called on an empty tree.";
inline constexpr char randomizedSplayRootKey[] =
    "RandomizedSplayTree::getRootKey called on an empty tree.";
inline constexpr MapTexts randomizedSplayTexts = {
    randomizedSplayInsert, randomizedSplayUpdate, randomizedSplayFind,   randomizedSplayRemove,
    randomizedSplayGetMax, randomizedSplayGetMin, randomizedSplayRootKey};

// The parameters that the partly splaying maps check.
inline constexpr char intermittentSplayInterval[] =
    "IntermittentSplayTree needs an interval of 1 or more accesses.";
inline constexpr char conditionalSplayDepth[] =
    "ConditionalSplayTree needs a depth bound of 0 or more.";
inline constexpr char randomizedSplayChance[] =
    "RandomizedSplayTree needs a probability from 0 to 1.";

}  // namespace twinscan::detail::errorText

#endif
