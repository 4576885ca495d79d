/* One export, so the header is only a handful of lines. */
EXPORT int x;
