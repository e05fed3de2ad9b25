// Anchor of the storage library, so that it links before its first sources exist.
namespace velquin::storage {
int libraryAnchor() { return 0; }
} // namespace velquin::storage
