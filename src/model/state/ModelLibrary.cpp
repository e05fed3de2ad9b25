// Anchor of the model library, so that it links before its first sources exist.
namespace velquin::model {
int libraryAnchor() { return 0; }
} // namespace velquin::model
