// Keeps the support library non-empty before any fixture exists.
namespace tarnovelle_testsupport_anchor {
int anchor = 0;
}
