#ifndef TWINSCAN_ERRORTEXTS_H
#define TWINSCAN_ERRORTEXTS_H

// The texts of every error the maps throw, in one place. They are fixed, character for character,
// and callers and tests compare them as they stand: the missing blank in "insertInSubtreecalled",
// the single colon in "SplayTree:find" and "SPLAVL:update", and an AVL lookup that names
// "LinkedBS" are deliberate. Do not correct them.

namespace twinscan::detail::errorText {

// The AVL texts have no counterpart to `splayRootKey`, so this group could not fill a `MapTexts`
// table: its `rootKey` would have no text to point to.
inline constexpr char avlGetMax[] = "AVLTree::getMax called on an empty tree.";
inline constexpr char avlGetMin[] = "AVLTree::getMin called on an empty tree.";
inline constexpr char avlInsert[] = "AVLTree::insertInSubtreecalled on key already in tree.";
// Worded unlike its neighbours: the reason comes first and the operation last, so a test that
// looks for "called on" matches the insert and remove texts but not this one.
inline constexpr char avlUpdate[] = "Key not found in AVLTree::updateInSubtree.";
// Ends without a full stop, unlike the other AVL texts; an exact comparison has to leave it out.
inline constexpr char avlFind[] = "LinkedBS::findInSubtree called on an empty tree";
inline constexpr char avlRemove[] = "AVLTree::remove called on key not in tree.";

inline constexpr char splayGetMax[] = "SplayTree::getMax called on an empty tree.";
inline constexpr char splayGetMin[] = "SplayTree::getMin called on an empty tree.";
inline constexpr char splayInsert[] = "SplayTree::insertInSubtreecalled on key already in tree.";
inline constexpr char splayFind[] = "SplayTree:find called on nonexistent node";
inline constexpr char splayUpdate[] = "SplayTree:update called on nonexistent node";
inline constexpr char splayRemove[] = "SplayTree::remove called on key not in tree.";
inline constexpr char splayRootKey[] = "SplayTree::getRootKey called on an empty tree.";
// The splay step's consistency guards: the node it must lift is not where the path says.
inline constexpr char splayNoParent[] = "1 Splay function failure in SplayTree::splay.";
inline constexpr char splayMisplaced[] = "Splay function failure in SplayTree::splay.";

inline constexpr char splavlGetMax[] = "SPLAVL::getMax called on an empty tree.";
inline constexpr char splavlGetMin[] = "SPLAVL::getMin called on an empty tree.";
inline constexpr char splavlInsert[] = "SPLAVL::insertInSubtreecalled on key already in tree.";
inline constexpr char splavlFind[] = "SPLAVL:find called on nonexistent node";
inline constexpr char splavlUpdate[] = "SPLAVL:update called on nonexistent node";
inline constexpr char splavlRemove[] = "SPLAVL::remove called on key not in tree.";
inline constexpr char splavlRootKey[] = "SPLAVL::getRootKey called on an empty tree.";
inline constexpr char splavlMaxCount[] = "maxCount needs to be larger than 0";
// The splay step's consistency guard: the child it must lift is not where the path says.
inline constexpr char splavlMisplaced[] = "Splay function failure in SPLAVL::splay.";

}  // namespace twinscan::detail::errorText

#endif
