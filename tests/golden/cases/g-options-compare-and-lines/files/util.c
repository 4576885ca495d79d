/* One export on the first line of a source with no namespaces or blocks. */
EXPORT int x;
