// Anchor of the user-interface library, so that it links before its first sources exist.
namespace velquin::ui {
int libraryAnchor() { return 0; }
} // namespace velquin::ui
